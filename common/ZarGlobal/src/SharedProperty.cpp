/*
 * A handle on one named entry of a dictionary. Reads and writes go straight to it, so handles
 * bound to the same dictionary and name see each other's values. bind has to come first; without a
 * dictionary, both raise ObjectNotSet.
 */
#include "ZarGlobal/SharedProperty.h"

#include "automation/Error.h"

namespace ZarGlobal {

const automation::ClassInfo& SharedProperty::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<SharedProperty>("SharedProperty", [](auto& c) {
            // Let and Set both store: a Variant holding an object holds its reference.
            c.property("Value", &SharedProperty::value, &SharedProperty::setValue).asDefault();
        });
    return info;
}

void SharedProperty::bind(std::shared_ptr<lumo::Dictionary> values, std::string name) {
    // Shared ownership keeps the values alive after their group is gone.
    values_ = std::move(values);
    name_ = std::move(name);
}

automation::Variant SharedProperty::value() const {
    if (!values_) automation::raise(automation::err::ObjectNotSet, "SharedProperty.Value");
    return values_->item(name_);
}

void SharedProperty::setValue(const automation::Variant& value) {
    if (!values_) automation::raise(automation::err::ObjectNotSet, "SharedProperty.Value");
    values_->setItem(name_, value);
}

}  // namespace ZarGlobal
