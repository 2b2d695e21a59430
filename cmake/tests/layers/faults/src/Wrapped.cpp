// A notice of its own, whose calls a --wrap of the program hands to ui's
// wrapper of it.
int notice(const char* text);
int wrapped() { return notice("wrapped"); }
