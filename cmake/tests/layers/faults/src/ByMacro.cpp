#include "host/Registry.h"
// The panel that hostui registers through a macro of its own.
void* byMacro() { return CreateObject("Ui.Panel"); }
