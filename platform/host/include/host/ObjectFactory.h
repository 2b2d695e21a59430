#pragma once
// Registers the object factory and the data-source global under the
// programmatic identifiers the components use: "ObjProxy.ProxyGlobal" and
// "QelGlobal.DataSourceGlobal" (both global objects: every creation hands out
// the one instance).

namespace host {

void registerObjectFactory();

}  // namespace host
