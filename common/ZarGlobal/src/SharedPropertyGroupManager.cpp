/*
 * Keeps property groups by name and creates each on its first request, so later requests for a
 * name get the same group and its values.
 */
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

std::shared_ptr<SharedPropertyGroup> SharedPropertyGroupManager::createPropertyGroup(const std::string& name, int32_t,
                                                                                     int32_t, bool& exists) {
    exists = groups_->lookup(name);
    if (!exists) groups_->setItem(name, automation::Variant(std::make_shared<SharedPropertyGroup>()));
    // The unchecked cast relies on groups_ holding only SharedPropertyGroup objects, as stored
    // above.
    return std::static_pointer_cast<SharedPropertyGroup>(groups_->item(name).obj());
}

// An unknown name creates an empty group here, whereas SharedPropertyGroup::property raises for
// one.
std::shared_ptr<SharedPropertyGroup> SharedPropertyGroupManager::group(const std::string& name) {
    bool exists = false;
    return createPropertyGroup(name, LockSetGet, Standard, exists);
}

}  // namespace ZarGlobal
