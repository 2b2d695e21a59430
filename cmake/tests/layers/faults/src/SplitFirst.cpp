// The first half of ui's menus.
namespace split {
namespace {
struct Entry {
    const char* text;
    char key;
};
const Entry entries[] = {{"Open", 'O'}, {"Save", 'S'}, {"Print", 'P'}, {"Close", 'C'}};
}  // namespace
int menuEntryCount() { return static_cast<int>(sizeof entries / sizeof entries[0]); }
const char* menuEntryText(int index) {
    if (index < 0 || index >= menuEntryCount()) return "";
    return entries[index].text;
}
}  // namespace split
