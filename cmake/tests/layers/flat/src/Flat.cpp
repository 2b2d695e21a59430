/*
 * tell() calls MsgBox directly, so it does not depend on host's presenter being set.
 */
#include "Dialogs.h"
#include "host/Notice.h"
void tell() { MsgBox("flat"); }
