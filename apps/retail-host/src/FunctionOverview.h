#pragma once
// What the host can do so far: the console's functions and which of the
// components and host services they need are not built (registered) yet.
#include <ostream>

#include "automation/Registry.h"

namespace retailhost {

void printFunctionOverview(std::ostream& out, const automation::Registry& registry);

}  // namespace retailhost
