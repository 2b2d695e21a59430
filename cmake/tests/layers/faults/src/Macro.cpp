/*
 * The macro UI_TEXTUNITS must expand to a quoted or bracketed file name that brings in MsgBox.
 */
#include UI_TEXTUNITS
int macro() { return MsgBox("macro"); }
