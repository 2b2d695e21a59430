/*
 * Calls MsgBox only through the inline low(), so the name does not appear here.
 */
#include "lowheader/Low.h"
int lowUser() { return low(); }
