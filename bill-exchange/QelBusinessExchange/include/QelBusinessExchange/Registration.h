#pragma once
// Registers "QelBusinessExchange.CreateSaleBill",
// "QelBusinessExchange.CreateOtherOutBill" and
// "QelBusinessExchange.WareInfoExporter". Calling it again changes nothing.
#include "automation/Registry.h"

namespace QelBusinessExchange {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace QelBusinessExchange
