/*
 * The declaration of MsgBox has to come from the text of a .inc file.
 */
#include "../texts/Texts.inc"
int inc() { return MsgBox("inc"); }
