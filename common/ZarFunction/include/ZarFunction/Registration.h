#pragma once
// Registers the library's classes: "ZarFunction.J8Funs", "ZarFunction.IniFile",
// "ZarFunction.Btns" and "ZarFunction.Btn" (each creatable by its name).
#include "automation/Registry.h"

namespace ZarFunction {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace ZarFunction
