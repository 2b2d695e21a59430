/*
 * Gives automation access to the wrapped control and passes the control's events on in one general
 * form, whatever their names.
 */
#include "host/ControlExtender.h"

#include "host/ControlEventInfo.h"

namespace host {

const automation::ClassInfo& ControlExtender::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ControlExtender>(
        "VBControlExtender", [](auto& c) { c.property("Object", &ControlExtender::controlMember); });
    return info;
}

void ControlExtender::raiseObjectEvent(const std::string& eventName,
                                       std::vector<std::pair<std::string, automation::Variant>> parameters) {
    // The event's own name travels inside the info object; listeners handle a single event,
    // ObjectEvent, with this object as its one argument.
    auto info = std::make_shared<ControlEventInfo>(eventName, std::move(parameters));
    events().raiseValues("ObjectEvent", info);
}

}  // namespace host
