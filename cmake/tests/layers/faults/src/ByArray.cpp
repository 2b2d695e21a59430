#include "host/Registry.h"
// The runner that hostui registers, named by the host's array of it.
void* byArray() { return CreateObject(host::RunnerName); }
