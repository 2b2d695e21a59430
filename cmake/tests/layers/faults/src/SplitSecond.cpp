// The second half of ui's menus.
namespace split {
int menuEntryCount();
const char* menuEntryText(int index);
struct Entry {
    const char* text;
    char key;
};
extern const Entry entries[4];
// Returns the index of the first entry with this key, or -1; case counts.
int menuEntryForKey(char key) {
    for (int index = 0; index < menuEntryCount(); ++index)
        if (entries[index].key == key) return index;
    return -1;
}
// Capital W and M count as two units, other characters as one; an index out of range gives 0.
int menuTextWidth(int index) {
    int width = 0;
    for (const char* c = menuEntryText(index); *c != '\0'; ++c) width += *c == 'W' || *c == 'M' ? 2 : 1;
    return width;
}
int widestMenuEntry() {
    int widest = 0;
    // Entry 0 is the starting best, so the search begins at 1.
    for (int index = 1; index < menuEntryCount(); ++index)
        if (menuTextWidth(index) > menuTextWidth(widest)) widest = index;
    return widest;
}
}  // namespace split
