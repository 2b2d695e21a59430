#pragma once
// Registers "QelRetailItem.Application". Calling it again changes nothing.
#include "automation/Registry.h"

namespace QelRetailItem {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace QelRetailItem
