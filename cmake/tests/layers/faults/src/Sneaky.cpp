/*
 * Includes ui's header by its plain name and calls MsgBox directly.
 */
#include "ui/Dialogs.h"
int sneaky() { return MsgBox("sneaky"); }
