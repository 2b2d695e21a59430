/*
 * Calls MsgBox as declared by whichever Dialogs.h the include search finds first.
 */
#include "Dialogs.h"
int standard() { return MsgBox("standard"); }
