/*
 * Gives access to the one CDataSource that is registered as the object factory's monitor.
 * initialize puts it there; the share properties and unInitialize reach it through requireMonitor,
 * which raises when there is none. The object itself holds no data source, so different ClsGlobal
 * instances work on the same one. transModeOf stands apart: it reads an object's transaction mode,
 * by which CDataSource decides on units of work.
 */
#include "ZarGlobal/ClsGlobal.h"

#include "ZarGlobal/CDataSource.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"

namespace ZarGlobal {

using automation::Variant;

const automation::ClassInfo& ClsGlobal::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ClsGlobal>("ClsGlobal", [](auto& c) {
        c.method("GetShareProperty", &ClsGlobal::getShareProperty);
        c.method("GetTransMode", &ClsGlobal::getTransMode);
        c.method("Initialize", &ClsGlobal::initialize);
        c.method("SetShareProperty", &ClsGlobal::setShareProperty);
        c.method("UnInitialize", &ClsGlobal::unInitialize);
        c.property("Monitor", &ClsGlobal::monitor);
    });
    return info;
}

host::TransMode ClsGlobal::transModeOf(automation::Object& obj) {
    // Asked of every object the factory creates and of every call into one:
    // most declare no mode, and answering them without a raised error keeps
    // object creation cheap.
    if (!obj.hasMember("TransMode")) return host::TransMode::NotQelMTSObject;
    // Reading the member may overwrite the current error, so it is saved here and put back when
    // the probe fails.
    const auto saved = automation::Err().save();
    try {
        return static_cast<host::TransMode>(obj.get("TransMode").toLong());
    } catch (...) {
        // No such member, a member that fails, a value that is no number.
        automation::DropError(automation::Dropped::Probe);
        automation::Err().restore(saved);
        return host::TransMode::NotQelMTSObject;
    }
}

int32_t ClsGlobal::getTransMode(const Variant& obj) const {
    // A Variant without an object, or with a null one, counts as declaring no mode; this also
    // guards the dereference below.
    if (!obj.isObject() || !obj.obj()) return static_cast<int32_t>(host::TransMode::NotQelMTSObject);
    return static_cast<int32_t>(transModeOf(*obj.obj()));
}

std::shared_ptr<CDataSource> ClsGlobal::monitor() const {
    automation::ObjectPtr registered = host::ProxyGlobal::instance()->monitor();
    // No monitor is a normal answer here; a monitor of another class is an error.
    if (!registered) return nullptr;
    auto source = std::dynamic_pointer_cast<CDataSource>(registered);
    if (!source)
        automation::raise(automation::err::TypeMismatch, "ClsGlobal.Monitor",
                          "The object factory's monitor is no CDataSource: " + registered->className());
    return source;
}

void ClsGlobal::initialize() {
    // A second call keeps the registered source, and with it the properties it shares.
    if (monitor()) return;
    host::ProxyGlobal::instance()->setMonitor(std::make_shared<CDataSource>());
}

std::shared_ptr<CDataSource> ClsGlobal::requireMonitor() const {
    auto source = monitor();
    if (!source) automation::raise(automation::err::ObjectNotSet, "ClsGlobal", "No data source: call Initialize first");
    return source;
}

// Only changeDsn is called: the source stays registered, so requireMonitor still finds it
// afterwards.
void ClsGlobal::unInitialize() { requireMonitor()->changeDsn(); }

Variant ClsGlobal::getShareProperty(const std::string& name) const { return requireMonitor()->getShareProperty(name); }

void ClsGlobal::setShareProperty(const std::string& name, const Variant& value) {
    requireMonitor()->setShareProperty(name, value);
}

}  // namespace ZarGlobal
