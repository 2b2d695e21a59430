/*
 * Carries a control's event to automation handlers as one object holding the event's name and its
 * parameters. The constructor wraps each name and value pair in a shared parameter object, which
 * handlers then reach by index.
 */
#include "host/ControlEventInfo.h"

namespace host {

ControlEventInfo::ControlEventInfo(std::string name,
                                   std::vector<std::pair<std::string, automation::Variant>> parameters)
    : name_(std::move(name)) {
    // The vector was taken by value, so its values can be moved out without touching the caller's.
    for (auto& [n, v] : parameters) parameters_.push_back(std::make_shared<ControlEventParameter>(n, std::move(v)));
}

const automation::ClassInfo& ControlEventInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ControlEventInfo>("EventInfo", [](auto& c) {
        c.property("Name", &ControlEventInfo::nameMember);
        c.property("EventParameters", &ControlEventInfo::eventParameters);
        c.property("Count", &ControlEventInfo::count);
        c.method("Item", &ControlEventInfo::parameter).asDefault();
    });
    return info;
}

std::shared_ptr<ControlEventParameter> ControlEventInfo::parameter(int32_t i) const {
    // Indexes start at 0: with two parameters, 0 and 1 are valid and 2 raises. The test comes
    // before the cast because a negative index would turn into a huge size_t.
    if (i < 0 || i >= count()) automation::raise(automation::err::SubscriptOutOfRange, "EventInfo.EventParameters");
    return parameters_[static_cast<size_t>(i)];
}

}  // namespace host
