#pragma once
// Registers "QelBusinessExchange.CreateSaleBill" and
// "QelBusinessExchange.CreateOtherOutBill". Calling it again changes nothing.
#include "automation/Registry.h"

namespace QelBusinessExchange {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace QelBusinessExchange
