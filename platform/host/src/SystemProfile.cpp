/*
 * Offers the settings of an account set to clients through two classes that share one lookup.
 * BasqSystemProfile takes a login string with each call and can also write; GLSystemProfile only
 * reads, and from the account set of the current login.
 */
#include "host/SystemProfile.h"

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/ProfileValues.h"

namespace host {
namespace {

// A stored value wins over the fallback, and comes back as found by ProfileValues. The fallback
// counts only when there is no value, and is returned unchanged with its own type.
automation::Variant readProfile(const std::string& propsString, const std::string& category, const std::string& key,
                                const automation::Variant& fallback) {
    auto db = AccountSet::open(propsString);
    auto value = ProfileValues(*db).find(category, key);
    if (value) return automation::Variant(*value);
    // An argument the caller left out arrives as Missing; it is turned into Empty so that the
    // marker does not travel back as a value.
    return fallback.isMissing() ? automation::Variant() : fallback;
}

}  // namespace

automation::Variant BasqSystemProfile::getProfile(const std::string& propsString, const std::string& category,
                                                  const std::string& key, const automation::Variant& fallback) {
    return readProfile(propsString, category, key, fallback);
}

void BasqSystemProfile::setProfile(const std::string& propsString, const std::string& category, const std::string& key,
                                   const std::string& value) {
    auto db = AccountSet::open(propsString);
    ProfileValues(*db).set(category, key, value);
}

const automation::ClassInfo& BasqSystemProfile::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<BasqSystemProfile>("SystemProfile", [](auto& c) {
            c.method("GetProfile", &BasqSystemProfile::getProfile);
            c.method("SetProfile", &BasqSystemProfile::setProfile);
        });
    return info;
}

automation::Variant GLSystemProfile::getSystemProfile(const std::string& category, const std::string& key,
                                                      const automation::Variant& fallback) {
    // The login properties are fetched on each call, so a read follows a change of the current
    // login.
    return readProfile(AccountSet::currentLoginProperties(), category, key, fallback);
}

const automation::ClassInfo& GLSystemProfile::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<GLSystemProfile>(
        "SystemProfile", [](auto& c) { c.method("GetSystemProfile", &GLSystemProfile::getSystemProfile); });
    return info;
}

// Both classes carry the class name "SystemProfile"; the registered name with its prefix decides
// which of them a client gets.
void registerSystemProfiles() {
    auto& registry = automation::Registry::instance();
    registry.addClass<BasqSystemProfile>("QelBasqBase.SystemProfile");
    registry.addClass<GLSystemProfile>("QelCorvGL.SystemProfile");
}

}  // namespace host
