/*
 * This message box ignores its text, shows nothing and returns 1.
 */
#include "ui/Dialogs.h"
int MsgBox(const char*) { return 1; }
