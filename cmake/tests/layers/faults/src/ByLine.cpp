#include "host/Registry.h"
// The printer that hostui registers with its identifier on a line of its own.
void* byLine() { return CreateObject("Ui.Printer"); }
