// The relay's function declared by hand: the relay passes it on to the
// bridge, the bridge to ui.
int relayBox(const char* text);
int relayed() { return relayBox("relayed"); }
