// The bridge's function declared by hand: the program that links both brings
// the bridge, and the bridge ui.
int bridgeBox(const char* text);
int bridged() { return bridgeBox("bridged"); }
