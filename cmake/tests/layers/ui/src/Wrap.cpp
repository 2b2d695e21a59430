#include "ui/Dialogs.h"
// A wrapper of a notice: where a link line wraps notice(const char*), its
// calls come here.
extern "C" int __wrap__Z6noticePKc(const char* text) { return MsgBox(text); }
