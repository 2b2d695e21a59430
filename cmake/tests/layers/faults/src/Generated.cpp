/*
 * Texts.h has to bring in MsgBox's declaration, since nothing else here does.
 */
#include "Texts.h"
int generated() { return MsgBox("generated"); }
