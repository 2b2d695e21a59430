// A second library of a row that forbids nothing, passing a message on to
// the first one, whose function it declares by hand.
int bridgeBox(const char* text);
int relayBox(const char* text) { return bridgeBox(text); }
