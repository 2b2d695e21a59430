// The retail host. For now it lists the console's functions and which of
// the components behind them are still to come.
#include <iostream>

#include "FunctionOverview.h"
#include "automation/Registry.h"
#include "lumo/Registration.h"

int main() {
    lumo::registerClasses();
    retailhost::printFunctionOverview(std::cout, automation::Registry::instance());
    return 0;
}
