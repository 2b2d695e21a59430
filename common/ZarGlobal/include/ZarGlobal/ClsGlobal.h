#pragma once
// The global entry of the library: starts the process's data source (and
// registers it as the object factory's call monitor), hands it out, reads and
// writes its shared values, and tells the transaction mode an object declares.
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "host/TransMode.h"

namespace ZarGlobal {

class CDataSource;

class ClsGlobal : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    // The object's "TransMode" read by name at run time; NotQelMTSObject when
    // it cannot be read or converted. Never fails.
    static host::TransMode transModeOf(automation::Object& obj);
    int32_t getTransMode(const automation::Variant& obj) const;

    // Makes sure the object factory has a CDataSource registered as its call
    // monitor; a second call keeps the first one. Error 13 when the factory's
    // monitor is something else.
    void initialize();
    // ChangeDsn of the monitor; it stays registered. Error 91 without one.
    void unInitialize();
    // The factory's monitor; null when none is registered, error 13 when it is
    // no CDataSource.
    std::shared_ptr<CDataSource> monitor() const;

    // The monitor's shared values; error 91 without a monitor.
    automation::Variant getShareProperty(const std::string& name) const;
    void setShareProperty(const std::string& name, const automation::Variant& value);

private:
    std::shared_ptr<CDataSource> requireMonitor() const;
};

}  // namespace ZarGlobal
