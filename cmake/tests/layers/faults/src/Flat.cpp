/*
 * With no folder in the include, the compiler's search path has to lead to Dialogs.h.
 */
#include "Dialogs.h"
int flat() { return MsgBox("flat"); }
