/*
 * Presents a control's list to late-bound code as a collection, forwarding calls to the functions
 * in ops_. The operations call check() first, because owner_ is weak and the control may be gone
 * while a script still holds the collection. The add, remove and clear functions are optional, and
 * an empty one raises MemberNotSupported; count and item are called without such a test, so they
 * must be supplied.
 */
#include "ui/CollectionObject.h"

#include "automation/ClassInfo.h"

namespace ui {

CollectionObject::CollectionObject(std::string typeName, std::weak_ptr<automation::Object> owner, Operations ops)
    : typeName_(std::move(typeName)), owner_(std::move(owner)), ops_(std::move(ops)) {}

void CollectionObject::check() const {
    if (owner_.expired()) automation::raise(automation::err::ObjectNotSet, typeName_, "The control is gone");
}

int CollectionObject::count() const {
    check();
    return ops_.count();
}

automation::Variant CollectionObject::item(const automation::Variant& key) const {
    check();
    return ops_.item(key);
}

automation::Variant CollectionObject::add(std::span<automation::Variant> args) {
    check();
    if (!ops_.add) automation::raise(automation::err::MemberNotSupported, typeName_);
    return ops_.add(args);
}

void CollectionObject::remove(const automation::Variant& key) {
    check();
    if (!ops_.remove) automation::raise(automation::err::MemberNotSupported, typeName_);
    ops_.remove(key);
}

void CollectionObject::clear() {
    check();
    if (!ops_.clear) automation::raise(automation::err::MemberNotSupported, typeName_);
    ops_.clear();
}

const automation::ClassInfo& CollectionObject::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Collection");
        automation::ClassBuilder<CollectionObject> c(i);
        c.method("Item", &CollectionObject::item).asDefault();
        c.property("Count", &CollectionObject::count);
        // Registered raw so that 0 to 8 arguments reach ops_.add as one span, which it interprets
        // itself.
        c.raw("Add", 0, 8, [](CollectionObject& s, std::span<automation::Variant> a) { return s.add(a); });
        c.method("Remove", &CollectionObject::remove);
        c.method("Clear", &CollectionObject::clear);
        return i;
    }();
    return info;
}

}  // namespace ui
