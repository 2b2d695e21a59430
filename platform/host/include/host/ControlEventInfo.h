#pragma once
// What a form container hands its listeners for one event of a wrapped
// control (see ControlExtender.h). Late-bound: Name (the event's name as the
// control raised it), EventParameters (this object's parameter list: Count,
// and Item(i) counted from 0, the default member, each a
// ControlEventParameter).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/ClassInfo.h"
#include "host/ControlEventParameter.h"

namespace host {

class ControlEventInfo : public automation::Object {
public:
    ControlEventInfo(std::string name, std::vector<std::pair<std::string, automation::Variant>> parameters);

    const automation::ClassInfo& classInfo() const override;

    const std::string& name() const { return name_; }
    int32_t count() const { return static_cast<int32_t>(parameters_.size()); }
    // Error 9 outside 0..count-1.
    std::shared_ptr<ControlEventParameter> parameter(int32_t i) const;

private:
    std::string nameMember() const { return name_; }
    automation::ObjectPtr eventParameters() { return shared_from_this(); }
    std::string name_;
    std::vector<std::shared_ptr<ControlEventParameter>> parameters_;
};

}  // namespace host
