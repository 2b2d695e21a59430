#include "host/Registry.h"
// The runner that hostui registers, named by the host's constant joined
// from two literals.
void* byJoinedConstant() { return CreateObject(host::JoinedRunner); }
