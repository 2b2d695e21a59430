/*
 * Publishes the shared proxy and data source instances as automation globals, each under the
 * program ID it is looked up by.
 */
#include "host/ObjectFactory.h"

#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"

namespace host {

void registerObjectFactory() {
    auto& registry = automation::Registry::instance();
    registry.addGlobal("ObjProxy.ProxyGlobal", ProxyGlobal::instance());
    registry.addGlobal("QelGlobal.DataSourceGlobal", DataSourceGlobal::instance());
}

}  // namespace host
