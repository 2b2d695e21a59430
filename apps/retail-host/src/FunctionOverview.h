#pragma once
// The lists of what the host offers: the console's functions by their
// number in the list, function number and caption (in the user's
// language), each with what keeps it from running, if anything; the item
// price form; the reports. Lines fit 80 terminal columns.
#include <ostream>

#include "automation/Registry.h"

namespace retailhost {

// The menu's list.
void printFunctionList(std::ostream& out, const automation::Registry& registry);
// `retail-host functions`: the list with what each function calls, and the
// components that are not built yet.
void printFunctionOverview(std::ostream& out, const automation::Registry& registry);

}  // namespace retailhost
