/*
 * Reaches ui's MsgBox by a relative path, without naming ui's include folder.
 */
#include "../../ui/include/ui/Dialogs.h"
#include "host/Notice.h"
void tell() { MsgBox("climbing"); }
