#pragma once
// The host's shared-properties service ("QelPropsMgr.ShareProps", also
// "ZarPropsMgr.ShareProps"): named values per process, which the host sets
// at login and the components read: "PropsString" (the login properties
// string), "XWMainApp" (the host main object) and "QelLogin" (the host login
// object). Late-bound members, the process id first:
//   GetProperty(processId, name)         the value or object; Empty when unset
//   SetProperty(processId, name, value)  a value or an object (Nothing removes it)
//   RemoveProperty(processId, name)
// Every object of the class shares the one store of the process.
#include <cstdint>
#include <string_view>

#include "automation/ClassInfo.h"

namespace host {

class ShareProps : public automation::Object {
public:
    static constexpr const char* PropsString = "PropsString";
    static constexpr const char* MainApp = "XWMainApp";
    static constexpr const char* Login = "QelLogin";

    automation::Variant getProperty(int32_t processId, const std::string& name) const;
    void setProperty(int32_t processId, const std::string& name, const automation::Variant& value);
    void removeProperty(int32_t processId, const std::string& name);

    // The values of this process.
    static automation::Variant current(std::string_view name);
    static void setCurrent(std::string_view name, const automation::Variant& value);
    // Forgets every value of this process (logout, tests).
    static void clearCurrent();

    const automation::ClassInfo& classInfo() const override;
};

void registerShareProps();

}  // namespace host
