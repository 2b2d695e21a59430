#pragma once
// The host's system-profile services over t_SystemProfile of the account set.
//
// "QelBasqBase.SystemProfile":
//   GetProfile(PropsString, Category, Key, [Default]) -> the stored text;
//       Default (Empty when left out) when there is no row or it is Null.
//   SetProfile(PropsString, Category, Key, Value): adds or changes the row.
// "QelCorvGL.SystemProfile", for the logged-in account set of this process:
//   GetSystemProfile(Category, Key, [Default]) -> the stored text, or Default.
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class BasqSystemProfile : public automation::Object {
public:
    automation::Variant getProfile(const std::string& propsString, const std::string& category, const std::string& key,
                                   const automation::Variant& fallback);
    void setProfile(const std::string& propsString, const std::string& category, const std::string& key,
                    const std::string& value);
    const automation::ClassInfo& classInfo() const override;
};

class GLSystemProfile : public automation::Object {
public:
    automation::Variant getSystemProfile(const std::string& category, const std::string& key,
                                         const automation::Variant& fallback);
    const automation::ClassInfo& classInfo() const override;
};

void registerSystemProfiles();

}  // namespace host
