#pragma once
// The host's object factory ("ObjProxy.ProxyGlobal"): creates objects by
// programmatic identifier and holds the process's call monitor. An object
// that the monitor accepts (IsMonitor) gets it attached, so that every call
// into the object is reported; objects created plainly are not watched.
#include <memory>
#include <mutex>
#include <string_view>

#include "automation/ClassInfo.h"
#include "host/IObjMonitor.h"

namespace host {

class ProxyGlobal : public automation::Object {
public:
    // The process's factory (also what "ObjProxy.ProxyGlobal" hands out).
    static std::shared_ptr<ProxyGlobal> instance();

    const automation::ClassInfo& classInfo() const override;

    // The monitor registered last; Nothing before a registration.
    automation::ObjectPtr monitor() const;
    std::shared_ptr<IObjMonitor> callMonitor() const;
    // Registers the process's call monitor; the object must implement
    // IObjMonitor (error 13 otherwise); Nothing clears the registration.
    void setMonitor(const automation::ObjectPtr& monitor);

    // A new object of the class registered under `progId` (error 429 when
    // there is none), watched when the monitor accepts it. The second
    // argument is accepted and not used.
    automation::ObjectPtr createInstance(const std::string& progId,
                                         const automation::Variant& reserved = automation::Variant::missing());
    template <class T>
    std::shared_ptr<T> create(const std::string& progId) {
        auto object = std::dynamic_pointer_cast<T>(createInstance(progId));
        if (!object) automation::raise(automation::err::TypeMismatch, "ProxyGlobal.CreateInstance");
        return object;
    }

private:
    mutable std::mutex mutex_;
    automation::ObjectPtr monitorObject_;
    std::shared_ptr<IObjMonitor> monitor_;
};

}  // namespace host
