// MsgBox is declared by hand; the parameter type must match ui's definition for the call to link.
int MsgBox(const char* text);
int declared() { return MsgBox("declared"); }
