#pragma once
// Registers the foundation classes under their programmatic identifiers:
// "Lumo.Dictionary", "Lumo.Vector", "Lumo.LongDictionary", "Lumo.Reg" (a
// new object each time) and "Lumo.StringTools" (the one process-wide
// global). Calling it again changes nothing.
#include "automation/Registry.h"

namespace lumo {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace lumo
