/*
 * Turns column descriptions into automation objects and back. One direction wraps each spec in a
 * TypeField and stores the array in a dictionary under "Fields"; the other reads that key and
 * rebuilds the specs. The property names published by classInfo are the same ones the reader asks
 * of objects that are not TypeField.
 */
#include "QelMCBaseData/TypeField.h"

#include "automation/SafeArray.h"
#include "lumo/Dictionary.h"

namespace QelMCBaseData {

const automation::ClassInfo& TypeField::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TypeField>("T_TypeFeilds", [](auto& c) {
        c.property("FName", &TypeField::fName);
        c.property("FCName", &TypeField::fCName);
        c.property("FWidth", &TypeField::fWidth);
        c.property("FType", &TypeField::fType);
    });
    return info;
}

std::shared_ptr<lumo::Dictionary> fieldList(const std::vector<TypeFieldSpec>& fields) {
    std::vector<automation::Variant> items;
    items.reserve(fields.size());
    for (const auto& f : fields) items.emplace_back(automation::ObjectPtr(std::make_shared<TypeField>(f)));
    auto holder = lumo::Dictionary::create();
    holder->setItem("Fields", automation::Variant(automation::SafeArray::of(std::move(items))));
    return holder;
}

std::vector<TypeFieldSpec> readFieldList(automation::Object& holder) {
    automation::Variant key("Fields");
    // Asks for the holder's default member with the key, so the holder need not be a
    // lumo::Dictionary.
    automation::Variant list = holder.invoke(automation::DispIdValue, automation::CallType::Get, {&key, 1});
    const automation::SafeArray& array = *list.arr();
    std::vector<TypeFieldSpec> fields;
    // Runs between the array's own bounds, since a SafeArray need not start at 0.
    for (int32_t i = array.lbound(); i <= array.ubound(); ++i) {
        const automation::Variant& element = array.at(i);
        // The module's own objects hand over their spec directly; other objects are read property
        // by property, with width and type narrowed to 16 bits.
        if (auto* typed = dynamic_cast<TypeField*>(element.toObject().get())) {
            fields.push_back(typed->spec());
            continue;
        }
        automation::Object& o = automation::objectOf(element);
        fields.push_back({o.get("FName").toString(), o.get("FCName").toString(),
                          static_cast<int16_t>(o.get("FWidth").toInteger()),
                          static_cast<int16_t>(o.get("FType").toInteger())});
    }
    return fields;
}

}  // namespace QelMCBaseData
