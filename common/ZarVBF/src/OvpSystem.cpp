/*
 * Publishes the system's five values to automation callers as properties with getters only,
 * through one description built on first use and shared by all instances.
 */
#include "ZarVBF/OvpSystem.h"

namespace ZarVBF {

const automation::ClassInfo& OvpSystem::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<OvpSystem>("OvpSystem", [](auto& c) {
        c.property("Caption", &OvpSystem::caption);
        c.property("Default", &OvpSystem::isDefault);
        c.property("Description", &OvpSystem::description);
        c.property("Name", &OvpSystem::name);
        c.property("ProgID", &OvpSystem::progID);
    });
    return info;
}

}  // namespace ZarVBF
