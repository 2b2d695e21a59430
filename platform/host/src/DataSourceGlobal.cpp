/*
 * Hands out the process's data source, which is the monitor held by the object factory. When the
 * factory has none, a start function set beforehand is run and the factory is asked once more.
 * Both accessors share this path, so they raise the same errors.
 */
#include "host/DataSourceGlobal.h"

#include "host/ProxyGlobal.h"

namespace host {

std::shared_ptr<DataSourceGlobal> DataSourceGlobal::instance() {
    static const auto global = std::make_shared<DataSourceGlobal>();
    return global;
}

const automation::ClassInfo& DataSourceGlobal::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<DataSourceGlobal>("DataSourceGlobal", [](auto& c) {
            c.property("DataSource", &DataSourceGlobal::dataSourceObject);
            c.property("GetDataSource", &DataSourceGlobal::dataSourceObject);
        });
    return info;
}

// The mutex and the function live in local statics, so setStarter works even when called while
// other globals are still being constructed.
std::mutex& DataSourceGlobal::starterMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& DataSourceGlobal::starter() {
    static std::function<void()> fn;
    return fn;
}

void DataSourceGlobal::setStarter(std::function<void()> fn) {
    std::lock_guard lock(starterMutex());
    starter() = std::move(fn);
}

automation::ObjectPtr DataSourceGlobal::dataSourceObject() {
    auto factory = ProxyGlobal::instance();
    automation::ObjectPtr monitor = factory->monitor();
    if (!monitor) {
        std::function<void()> start;
        {
            std::lock_guard lock(starterMutex());
            // Copied under the lock and called after it is released: the mutex is not recursive,
            // so a starter that called setStarter would otherwise deadlock.
            start = starter();
        }
        if (start) start();
        monitor = factory->monitor();
    }
    if (!monitor)
        automation::raise(automation::err::ObjectNotSet, "DataSourceGlobal.DataSource",
                          "No data source is registered with the object factory");
    if (!std::dynamic_pointer_cast<IDataSource>(monitor))
        automation::raise(automation::err::TypeMismatch, "DataSourceGlobal.DataSource",
                          "The object factory's monitor is no data source: " + monitor->className());
    return monitor;
}

std::shared_ptr<IDataSource> DataSourceGlobal::dataSource() {
    // The cast cannot give null, since dataSourceObject raises for a missing monitor or one of
    // another type.
    return std::dynamic_pointer_cast<IDataSource>(dataSourceObject());
}

}  // namespace host
