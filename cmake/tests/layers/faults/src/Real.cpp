// ui's message box reached as the "real" one of a --wrap of it.
extern "C" int __real__Z6MsgBoxPKc(const char* text);
int real() { return __real__Z6MsgBoxPKc("real"); }
