/*
 * Dialogs.h is named without a folder, so the search order decides which file declares MsgBox.
 */
#include "Dialogs.h"
int copied() { return MsgBox("copied"); }
