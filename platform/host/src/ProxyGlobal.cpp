/*
 * Holds one process-wide factory that creates registered objects by program id and attaches a call
 * monitor to those the monitor accepts. The monitor is stored in two forms under mutex_, which
 * setMonitor replaces together.
 */
#include "host/ProxyGlobal.h"

#include "automation/Registry.h"

namespace host {

std::shared_ptr<ProxyGlobal> ProxyGlobal::instance() {
    static const auto factory = std::make_shared<ProxyGlobal>();
    return factory;
}

const automation::ClassInfo& ProxyGlobal::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ProxyGlobal>("ProxyGlobal", [](auto& c) {
        c.objectProperty("Monitor", &ProxyGlobal::monitor, &ProxyGlobal::setMonitor);
        c.method("CreateInstance", &ProxyGlobal::createInstance);
    });
    return info;
}

automation::ObjectPtr ProxyGlobal::monitor() const {
    std::lock_guard lock(mutex_);
    return monitorObject_;
}

std::shared_ptr<IObjMonitor> ProxyGlobal::callMonitor() const {
    std::lock_guard lock(mutex_);
    return monitor_;
}

void ProxyGlobal::setMonitor(const automation::ObjectPtr& monitor) {
    // The cast comes before the lock and the assignments, so a refused object leaves the former
    // monitor in place. A null object clears both forms.
    std::shared_ptr<IObjMonitor> callMonitor;
    if (monitor) {
        callMonitor = std::dynamic_pointer_cast<IObjMonitor>(monitor);
        if (!callMonitor)
            automation::raise(automation::err::TypeMismatch, "ProxyGlobal.Monitor",
                              "The object is no call monitor: " + monitor->className());
    }
    std::lock_guard lock(mutex_);
    monitorObject_ = monitor;
    monitor_ = std::move(callMonitor);
}

automation::ObjectPtr ProxyGlobal::createInstance(const std::string& progId, const automation::Variant&) {
    automation::ObjectPtr object = automation::Registry::instance().create(progId);
    // callMonitor returns its own shared pointer, so the monitor stays alive and mutex_ is free
    // while isMonitor and attachMonitor run. Objects created before a monitor was set are not
    // attached later.
    if (auto watcher = callMonitor(); watcher && watcher->isMonitor(*object)) object->attachMonitor(watcher);
    return object;
}

}  // namespace host
