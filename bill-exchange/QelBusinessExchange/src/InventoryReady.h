#pragma once
// Whether the inventory system can take bills: its start period is set and
// it is initialised. Shows the reason when it cannot.
namespace QelBusinessExchange {

bool inventoryReady();

}  // namespace QelBusinessExchange
