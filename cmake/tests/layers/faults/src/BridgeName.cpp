#include "host/Registry.h"
// The bridge's box, created by its name.
void* bridgeName() { return CreateObject("Bridge.Box"); }
