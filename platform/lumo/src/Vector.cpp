/*
 * A list of values numbered from 1, with late-bound access to its members. Indexes are checked
 * against the count before they are turned into zero-based positions, and a bad one raises
 * SubscriptOutOfRange.
 */
#include "lumo/Vector.h"

#include "automation/Error.h"

namespace lumo {

using automation::Variant;

const Variant& Vector::item(int32_t i) const {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Vector.Item");
    return items_[static_cast<size_t>(i - 1)];
}

Variant& Vector::item(int32_t i) {
    if (i < 1 || i > count()) automation::raise(automation::err::SubscriptOutOfRange, "Vector.Item");
    return items_[static_cast<size_t>(i - 1)];
}

void Vector::remove(int32_t i, int32_t n) {
    if (n < 0) automation::raise(automation::err::InvalidCall, "Vector.Remove");
    // The sum is widened to 64 bits so a large i plus n cannot overflow. With 4 items, i = 2 and n
    // = 2 end at item 3, which is allowed. A count of 0 removes nothing and even accepts i = count
    // + 1.
    if (i < 1 || static_cast<int64_t>(i) + n - 1 > count())
        automation::raise(automation::err::SubscriptOutOfRange, "Vector.Remove");
    items_.erase(items_.begin() + (i - 1), items_.begin() + (i - 1 + n));
}

const automation::ClassInfo& Vector::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Vector>("Vector", [](auto& c) {
        c.property("Item", &Vector::itemMember, &Vector::letItemMember).asDefault();
        c.method("Add", &Vector::addMember);
        c.property("Count", &Vector::count);
        // As items count from 1, the highest index equals the count, so three names share one
        // getter.
        c.property("UpperBound", &Vector::count);
        c.property("Size", &Vector::count);
        c.method("Remove", &Vector::removeMember);
        c.method("RemoveAll", &Vector::removeAll);
    });
    return info;
}

}  // namespace lumo
