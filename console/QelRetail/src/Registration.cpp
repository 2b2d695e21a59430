/*
 * Registers the console's four classes under the program ids that late-bound callers pass to
 * CreateObject, so these texts must match what those callers use.
 */
#include "QelRetail/Registration.h"

#include "QelRetail/Application.h"
#include "QelRetail/ICData.h"
#include "QelRetail/RptEvent.h"
#include "QelRetail/TavEvent.h"

namespace QelRetail {

void registerClasses(automation::Registry& registry) {
    registry.addClass<Application>("QelRetail.Application");
    registry.addClass<RptEvent>("QelRetail.RptEvent");
    registry.addClass<TavEvent>("QelRetail.TavEvent");
    registry.addClass<ICData>("QelRetail.ICData");
}

}  // namespace QelRetail
