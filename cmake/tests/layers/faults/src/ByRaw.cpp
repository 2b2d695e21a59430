#include "host/Registry.h"
// The screen that hostui registers, its name written as a raw literal.
void* byRaw() { return CreateObject(R"(Ui.Screen)"); }
