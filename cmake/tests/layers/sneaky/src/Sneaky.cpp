/*
 * tell() bypasses host's presenter and calls ui's MsgBox itself.
 */
#include "host/Notice.h"
#include "ui/Dialogs.h"
void tell() { MsgBox("sneaky"); }
