#pragma once
// A collection of dynamic properties, by name (without regard to case) or
// by position from 0.
#include <memory>
#include <string_view>
#include <vector>

#include "ado/Property.h"

namespace ado {

class Properties : public automation::Object {
public:
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    std::shared_ptr<Property> item(const automation::Variant& index) const;
    std::shared_ptr<Property> find(std::string_view name) const;
    void refresh() {}

    void add(std::string name, automation::Variant value, int32_t type);
    void clear() { items_.clear(); }

    const automation::ClassInfo& classInfo() const override;

private:
    std::vector<std::shared_ptr<Property>> items_;
};

}  // namespace ado
