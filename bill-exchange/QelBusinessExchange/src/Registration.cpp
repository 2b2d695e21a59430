/*
 * Ties three classes of this module to the dotted names they are registered under, so the registry
 * passed in can match each name to its class.
 */
#include "QelBusinessExchange/Registration.h"

#include "QelBusinessExchange/CreateOtherOutBill.h"
#include "QelBusinessExchange/CreateSaleBill.h"
#include "QelBusinessExchange/WareInfoExporter.h"

namespace QelBusinessExchange {

void registerClasses(automation::Registry& registry) {
    registry.addClass<CreateSaleBill>("QelBusinessExchange.CreateSaleBill");
    registry.addClass<CreateOtherOutBill>("QelBusinessExchange.CreateOtherOutBill");
    registry.addClass<WareInfoExporter>("QelBusinessExchange.WareInfoExporter");
}

}  // namespace QelBusinessExchange
