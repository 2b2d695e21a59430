#pragma once
// The data-source global ("QelGlobal.DataSourceGlobal"): hands out the
// process's data source, which is the call monitor registered with the
// object factory, so that the connections a middle tier takes belong to the
// unit of work of the call it runs in.
#include <functional>
#include <memory>
#include <mutex>

#include "automation/ClassInfo.h"
#include "host/IDataSource.h"

namespace host {

class DataSourceGlobal : public automation::Object {
public:
    static std::shared_ptr<DataSourceGlobal> instance();

    const automation::ClassInfo& classInfo() const override;

    // The factory's monitor as a data source. When none is registered the
    // starter runs first (the library that provides the data source installs
    // it); error 91 when there is still none, 13 when the monitor is no data
    // source.
    std::shared_ptr<IDataSource> dataSource();
    automation::ObjectPtr dataSourceObject();

    // Code that registers the process's data source on first use.
    static void setStarter(std::function<void()> starter);

private:
    static std::mutex& starterMutex();
    static std::function<void()>& starter();
};

}  // namespace host
