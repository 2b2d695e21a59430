#pragma once
// The lists of what the host offers: the console's functions by their
// number in the list, function number and caption (in the user's
// language), each with what keeps it from running, if anything; the item
// price form; the reports. Lines fit 80 terminal columns.
#include <cstddef>
#include <ostream>
#include <string>

#include "automation/Registry.h"

namespace retailhost {

// "  nn  20080100  ": the number in the list and the function number of the
// console's function at `index` of its table, as the lists begin its line.
std::string functionNumbers(size_t index);
// The menu's list.
void printFunctionList(std::ostream& out, const automation::Registry& registry);
// `retail-host functions`: the list with what each function calls, and the
// components that are not built yet.
void printFunctionOverview(std::ostream& out, const automation::Registry& registry);

}  // namespace retailhost
