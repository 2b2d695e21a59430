#include "ZarGlobal/SharedPropertyGroupManager.h"

namespace ZarGlobal {

const automation::ClassInfo& SharedPropertyGroupManager::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<SharedPropertyGroupManager>("SharedPropertyGroupManager", [](auto& c) {
            c.method("CreatePropertyGroup", &SharedPropertyGroupManager::createPropertyGroup);
            c.property("Group", &SharedPropertyGroupManager::group);
        });
    return info;
}

std::shared_ptr<SharedPropertyGroup> SharedPropertyGroupManager::createPropertyGroup(const std::string& name,
                                                                                     int32_t, int32_t,
                                                                                     bool& exists) {
    auto it = groups_.find(name);
    exists = it != groups_.end();
    if (exists) return it->second;
    auto group = std::make_shared<SharedPropertyGroup>();
    groups_.emplace(name, group);
    return group;
}

std::shared_ptr<SharedPropertyGroup> SharedPropertyGroupManager::group(const std::string& name) {
    bool exists = false;
    return createPropertyGroup(name, LockSetGet, Standard, exists);
}

}  // namespace ZarGlobal
