/*
 * The path climbs from this folder into ui's, so no include directory is needed to find the
 * header.
 */
#include "../../ui/include/ui/Dialogs.h"
int climbing() { return MsgBox("climbing"); }
