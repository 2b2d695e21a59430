/*
 * Keeps named properties in the order they were added and compares names without regard to case.
 * Callers can use item, which raises for an unknown name or position, while find reports a missing
 * name with null.
 */
#include "ado/Properties.h"

#include "ado/ErrorNumbers.h"
#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"

namespace ado {

std::shared_ptr<Property> Properties::find(std::string_view name) const {
    for (const auto& p : items_)
        if (automation::iequals(p->name(), name)) return p;
    return nullptr;
}

std::shared_ptr<Property> Properties::item(const automation::Variant& index) const {
    if (index.isNumber()) {
        auto i = index.toLong();
        if (i >= 0 && i < count()) return items_[static_cast<size_t>(i)];
    } else if (auto p = find(index.toString())) {
        return p;
    }
    raiseAdo(err::ItemNotFound, "ADODB.Properties");
}

// Adding an existing name updates that property's value and keeps its place in the list, so
// "Timeout" followed by "timeout" leaves one entry and the type argument is ignored.
void Properties::add(std::string name, automation::Variant value, int32_t type) {
    if (auto p = find(name)) {
        p->setValue(value);
        return;
    }
    items_.push_back(std::make_shared<Property>(std::move(name), std::move(value), type));
}

const automation::ClassInfo& Properties::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Properties>("Properties", [](auto& c) {
        c.method("Item", &Properties::item).asDefault();
        c.property("Count", &Properties::count);
        c.method("Refresh", &Properties::refresh);
    });
    return info;
}

}  // namespace ado
