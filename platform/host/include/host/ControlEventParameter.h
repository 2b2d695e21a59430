#pragma once
// One parameter of an event that a form container passes on from a control
// it wraps (see ControlExtender.h): its name and its value. Late-bound: Name,
// Value (the default member, also assignable: a listener's change reaches
// the control as a by-reference argument would).
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class ControlEventParameter : public automation::Object {
public:
    ControlEventParameter(std::string name, automation::Variant value)
        : name_(std::move(name)), value_(std::move(value)) {}

    const automation::ClassInfo& classInfo() const override;

    const std::string& name() const { return name_; }
    const automation::Variant& value() const { return value_; }
    void setValue(const automation::Variant& v) { value_ = v; }

private:
    std::string nameMember() const { return name_; }
    automation::Variant valueMember() const { return value_; }
    std::string name_;
    automation::Variant value_;
};

}  // namespace host
