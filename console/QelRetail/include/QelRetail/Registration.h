#pragma once
// Registers the console's classes under their programmatic identifiers:
// "QelRetail.Application", "QelRetail.RptEvent", "QelRetail.TavEvent" and
// "QelRetail.ICData". Calling it again changes nothing.
#include "automation/Registry.h"

namespace QelRetail {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace QelRetail
