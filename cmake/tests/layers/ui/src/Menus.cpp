// The menus' entries and their keys, which the forms' menu bars show.
namespace {
struct Entry {
    const char* text;
    char key;
};
// An entry's position here is the index the functions below take and return.
const Entry entries[] = {{"Open", 'O'}, {"Save", 'S'}, {"Print", 'P'}, {"Close", 'C'}};
}  // namespace
int menuEntryCount() { return static_cast<int>(sizeof entries / sizeof entries[0]); }
const char* menuEntryText(int index) {
    if (index < 0 || index >= menuEntryCount()) return "";
    return entries[index].text;
}
// Keys match by exact case: 'S' gives 1, while 's' gives -1.
int menuEntryForKey(char key) {
    for (int index = 0; index < menuEntryCount(); ++index)
        if (entries[index].key == key) return index;
    return -1;
}
// A rough width in units, with capital W and M counted double: Print measures 5, and an index out
// of range 0.
int menuTextWidth(int index) {
    int width = 0;
    for (const char* c = menuEntryText(index); *c != '\0'; ++c) width += *c == 'W' || *c == 'M' ? 2 : 1;
    return width;
}
// Print and Close both measure 5; the strict comparison keeps the earlier, index 2.
int widestMenuEntry() {
    int widest = 0;
    for (int index = 1; index < menuEntryCount(); ++index)
        if (menuTextWidth(index) > menuTextWidth(widest)) widest = index;
    return widest;
}
