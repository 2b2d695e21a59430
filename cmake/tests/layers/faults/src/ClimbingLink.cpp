/*
 * Takes MsgBox's declaration through a path under shortcut, which does not name ui.
 */
#include "../../shortcut/Dialogs.h"
int climbingLink() { return MsgBox("climbing link"); }
