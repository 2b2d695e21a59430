#include "host/Registry.h"
// The screen that hostui registers, created by its name.
void* byName() { return CreateObject("Ui.Screen"); }
