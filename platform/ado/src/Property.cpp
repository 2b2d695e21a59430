/*
 * Describes Property to automation callers through one static table built on the first call; Value
 * is the default member and the only one with a setter.
 */
#include "ado/Property.h"

#include "automation/ClassInfo.h"

namespace ado {

const automation::ClassInfo& Property::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Property>("Property", [](auto& c) {
        c.property("Value", &Property::value, &Property::setValue).asDefault();
        c.property("Name", &Property::name);
        c.property("Type", &Property::type);
        c.property("Attributes", &Property::attributes);
    });
    return info;
}

}  // namespace ado
