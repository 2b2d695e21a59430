// A name the link line makes stand for ui's message box (ALIAS names it).
extern "C" int ALIAS(const char* text);
int aliasCall() { return ALIAS("alias"); }
