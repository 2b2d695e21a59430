#pragma once
// The list vector: Variants (mostly record dictionaries) at positions 1 to n.
//
// Late-bound members: Add (item) appends; Count, UpperBound and Size all
// give n; Item (i), the default member, reads position i (and assigns it);
// Remove (i, [count]) removes `count` items (1 when left out) from position
// i; RemoveAll empties it. A position outside 1..n raises error 9.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {

class Vector : public automation::Object {
public:
    static std::shared_ptr<Vector> create() { return std::make_shared<Vector>(); }

    void add(automation::Variant item) { items_.push_back(std::move(item)); }
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    const automation::Variant& item(int32_t i) const;
    automation::Variant& item(int32_t i);
    void setItem(int32_t i, automation::Variant value) { item(i) = std::move(value); }
    void remove(int32_t i, int32_t count = 1);
    void removeAll() { items_.clear(); }
    const std::vector<automation::Variant>& items() const { return items_; }
    void reserve(size_t n) { items_.reserve(n); }

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant itemMember(int32_t i) { return item(i); }
    void letItemMember(int32_t i, const automation::Variant& value) { item(i) = value; }
    void addMember(const automation::Variant& value) { add(value); }
    void removeMember(int32_t i, std::optional<int32_t> count) { remove(i, count.value_or(1)); }

    std::vector<automation::Variant> items_;
};

}  // namespace lumo
