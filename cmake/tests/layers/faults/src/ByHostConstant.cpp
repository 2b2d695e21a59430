#include "host/Registry.h"
// The runner that hostui registers, named by the host's constant of it.
void* byHostConstant() { return CreateObject(host::RunnerProgId); }
