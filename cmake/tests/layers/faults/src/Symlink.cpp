/*
 * The header is found under the folder name uilink, not under ui.
 */
#include "uilink/Dialogs.h"
int symlink() { return MsgBox("symlink"); }
