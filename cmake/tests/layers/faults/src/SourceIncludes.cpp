/*
 * Dialogs.h comes without a folder and must declare MsgBox for the call to compile.
 */
#include "Dialogs.h"
int sourceIncludes() { return MsgBox("source"); }
