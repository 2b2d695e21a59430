/*
 * The inline low() compiles a call to MsgBox into whichever source uses it.
 */
#pragma once
#include "../../../../ui/include/ui/Dialogs.h"
inline int low() { return MsgBox("low"); }
