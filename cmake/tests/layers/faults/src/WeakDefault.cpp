// A default of ui's message box kept weak, so that ui's own takes its place
// wherever a program links ui: the library's calls then reach ui.
__attribute__((weak)) int MsgBox(const char*) { return 0; }
int weakDefault() { return MsgBox("weak default"); }
