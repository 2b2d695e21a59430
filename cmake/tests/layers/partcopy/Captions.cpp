// The titles' measures, taken from ui's windows (in a namespace of their
// own: no symbol of ui's is defined again).
#include "Measures.h"
namespace partcopy {
int titleLength(const char* caption) {
    int length = 0;
    for (const char* c = caption; *c != '\0'; ++c) ++length;
    return length;
}
int titleCut(const char* caption) {
    int room = TitleWidth - shopNameLength() - 3;
    if (room < 0) return 0;
    int length = titleLength(caption);
    return length < room ? length : room;
}
}  // namespace partcopy
