/*
 * Makes the ZarGlobal classes known to the automation registry by name and gives the host the
 * function that sets up the data source.
 */
#include "ZarGlobal/Registration.h"

#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/CParse.h"
#include "ZarGlobal/ClsGlobal.h"
#include "ZarGlobal/SharedPropertyGroupManager.h"
#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"

namespace ZarGlobal {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<CParse>("ZarGlobal.CParse");
    registry.addClass<SharedPropertyGroupManager>("ZarGlobal.SharedPropertyGroupManager");
    registry.addClass<SharedPropertyGroup>("ZarGlobal.SharedPropertyGroup");
    registry.addClass<SharedProperty>("ZarGlobal.SharedProperty");
    registry.addClass<ClsGlobal>("ZarGlobal.ClsGlobal");
    registry.addClass<CDataSource>("ZarGlobal.CDataSource");
    // A temporary ClsGlobal is enough: initialize leaves the source with the object factory, and
    // repeating it changes nothing.
    host::DataSourceGlobal::setStarter([] { ClsGlobal().initialize(); });
}

}  // namespace ZarGlobal
