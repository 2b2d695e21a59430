// Compiled outside the library's own compiles (UI_USE names the function).
int MsgBox(const char* text);
int UI_USE() { return MsgBox("object"); }
