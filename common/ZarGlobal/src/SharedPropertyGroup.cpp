/*
 * Keeps named values in one dictionary and hands out SharedProperty handles bound to it. The
 * handles are made anew on each request, while the values stay in the group.
 */
#include "ZarGlobal/SharedPropertyGroup.h"

#include "automation/Error.h"

namespace ZarGlobal {

SharedPropertyGroup::SharedPropertyGroup() : values_(lumo::Dictionary::create()) {}

const automation::ClassInfo& SharedPropertyGroup::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<SharedPropertyGroup>("SharedPropertyGroup", [](auto& c) {
            c.method("CreateProperty", &SharedPropertyGroup::createProperty);
            c.method("ExistProperty", &SharedPropertyGroup::existProperty);
            c.property("Property", &SharedPropertyGroup::property);
        });
    return info;
}

std::shared_ptr<SharedProperty> SharedPropertyGroup::createProperty(const std::string& name, bool& exists) {
    exists = values_->lookup(name);
    // A new name starts as Empty; an existing value is left alone, and exists tells the caller
    // which case it was.
    if (!exists) values_->setItem(name, automation::Variant());
    auto handle = std::make_shared<SharedProperty>();
    handle->bind(values_, name);
    return handle;
}

bool SharedPropertyGroup::existProperty(const std::string& name) const { return values_->lookup(name); }

std::shared_ptr<SharedProperty> SharedPropertyGroup::property(const std::string& name) {
    // Checked first because createProperty would add the unknown name instead of raising.
    if (!existProperty(name))
        automation::raise(100, "SharePropertyGroup.Property", "要获取的属性:" + name + "不存在。");
    bool exists = false;
    return createProperty(name, exists);
}

}  // namespace ZarGlobal
