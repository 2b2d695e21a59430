#include "../names/Names.h"
#include "host/Registry.h"
// The screen that hostui registers, named by a constant of a header.
void* byHeader() { return CreateObject(kScreen); }
