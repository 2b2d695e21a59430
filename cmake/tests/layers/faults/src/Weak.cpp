// A weak reference left undefined has a null address, so the test makes weak() return 0 then.
int MsgBox(const char* text) __attribute__((weak));
int weak() { return MsgBox ? MsgBox("weak") : 0; }
