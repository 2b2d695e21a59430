#pragma once
// The parameters of a Command, by position from 0 or by name without regard
// to case ("@" included or not).
#include <memory>
#include <string_view>
#include <vector>

#include "ado/Parameter.h"

namespace ado {

class Parameters : public automation::Object {
public:
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    std::shared_ptr<Parameter> item(const automation::Variant& index) const;
    // cmd.Parameters("x") = value and cmd("x") = value assign the parameter's Value.
    void letItem(const automation::Variant& index, const automation::Variant& value);
    void append(const automation::Variant& parameter);
    void deleteParameter(const automation::Variant& index);
    void refresh() {}

    void add(std::shared_ptr<Parameter> parameter);
    const std::vector<std::shared_ptr<Parameter>>& items() const { return items_; }
    void clear() { items_.clear(); }

    const automation::ClassInfo& classInfo() const override;

private:
    size_t indexOf(const automation::Variant& index) const;
    std::vector<std::shared_ptr<Parameter>> items_;
};

}  // namespace ado
