/*
 * Describes one event parameter to automation: Name can be read, while Value can also be assigned
 * and is the default member, so a handler may leave out its name.
 */
#include "host/ControlEventParameter.h"

namespace host {

const automation::ClassInfo& ControlEventParameter::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<ControlEventParameter>("EventParameter", [](auto& c) {
            c.property("Name", &ControlEventParameter::nameMember);
            c.property("Value", &ControlEventParameter::valueMember, &ControlEventParameter::setValue).asDefault();
        });
    return info;
}

}  // namespace host
