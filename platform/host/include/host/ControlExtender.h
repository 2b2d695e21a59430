#pragma once
// The wrapper a host form puts around a control that it loads at run time
// (the report view form around its report control): `Object` gives the
// control itself, and the control's own events reach the wrapper's
// listeners as one generic event:
//
//   ObjectEvent(Info)   Info: a ControlEventInfo (Name, EventParameters)
//
// A listener that the form hands the wrapper to (AttachObject) subscribes
// to "ObjectEvent", reads Info.Name and Info.EventParameters(0).Value.
#include <string>
#include <utility>
#include <vector>

#include "automation/ClassInfo.h"

namespace host {

class ControlExtender : public automation::Object {
public:
    explicit ControlExtender(automation::ObjectPtr control = nullptr) : control_(std::move(control)) {}

    const automation::ClassInfo& classInfo() const override;

    const automation::ObjectPtr& control() const { return control_; }
    void setControl(automation::ObjectPtr control) { control_ = std::move(control); }

    // Passes an event of the control on to the listeners as ObjectEvent.
    void raiseObjectEvent(const std::string& eventName,
                          std::vector<std::pair<std::string, automation::Variant>> parameters = {});

private:
    automation::ObjectPtr controlMember() const { return control_; }
    automation::ObjectPtr control_;
};

}  // namespace host
