// ui's message box found through the section ui lists it in, by the start
// and stop symbols the linker makes for it.
using Box = int (*)(const char*);
extern "C" const Box __start_ui_boxes[] __attribute__((weak));
extern "C" const Box __stop_ui_boxes[] __attribute__((weak));
int sections() { return __start_ui_boxes != __stop_ui_boxes ? __start_ui_boxes[0]("sections") : 0; }
