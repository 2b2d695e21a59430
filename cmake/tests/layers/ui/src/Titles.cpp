// The windows' titles: a form's caption and the shop's name, kept short
// enough for a title bar.
#include "ui/Dialogs.h"
namespace {
const char* shopName = "Shop";
constexpr int TitleWidth = 40;
}  // namespace
int titleLength(const char* caption) {
    int length = 0;
    for (const char* c = caption; *c != '\0'; ++c) ++length;
    return length;
}
int shopNameLength() { return titleLength(shopName); }
bool titleFits(const char* caption) { return titleLength(caption) + shopNameLength() + 3 <= TitleWidth; }
int titleCut(const char* caption) {
    int room = TitleWidth - shopNameLength() - 3;
    if (room < 0) return 0;
    int length = titleLength(caption);
    return length < room ? length : room;
}
int titleNotice(const char* caption) {
    if (titleFits(caption)) return 0;
    return MsgBox("the title is cut");
}
