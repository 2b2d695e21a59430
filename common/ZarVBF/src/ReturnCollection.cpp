/*
 * Holds a result made up of a value, object references, flags and an error code, together with a
 * form that it unloads when it is destroyed. fireChanged announces a change to event listeners;
 * the setters here do not do so themselves. In the class table, ReturnValue and LoadForm get extra
 * handlers for assignment with Set.
 */
#include "ZarVBF/ReturnCollection.h"

#include "ui/Form.h"

namespace ZarVBF {

using automation::Variant;

ReturnCollection::~ReturnCollection() {
    if (!loadForm_) return;
    try {
        loadForm_->unload(ui::vbFormCode);
    } catch (...) {
        // Going away must never fail, whatever the form does while closing.
    }
}

void ReturnCollection::fireChanged() { events().raise("Changed"); }

// Nothing drops the form without unloading it, and an object that is not a form leaves the current
// one in place. A replaced form is not unloaded either; the destructor closes only the one held
// last.
void ReturnCollection::setLoadForm(const automation::ObjectPtr& form) {
    if (!form) {
        loadForm_.reset();
        return;
    }
    if (auto f = std::dynamic_pointer_cast<ui::Form>(form)) loadForm_ = std::move(f);
}

// A value assignment of an object keeps the object's value, as VB's Let
// does; only a Set keeps the reference.
void ReturnCollection::letReturnValue(const Variant& v) {
    // Nothing has no value to read, so it is stored as it is.
    returnValue_ = v.isObject() && !v.isNothing() ? v.value() : v;
}

const automation::ClassInfo& ReturnCollection::classInfo() const {
    static const automation::ClassInfo info = [] {
        auto i = automation::ClassInfo::build<ReturnCollection>("ReturnCollection", [](auto& c) {
            c.property("Modified", &ReturnCollection::modified, &ReturnCollection::setModified).asDefault();
            c.objectProperty("ReturnObject", &ReturnCollection::returnObject, &ReturnCollection::setReturnObject);
            c.objectProperty("ReturnObject1", &ReturnCollection::returnObject1, &ReturnCollection::setReturnObject1);
            c.property("ReturnValue", &ReturnCollection::returnValue, &ReturnCollection::letReturnValue);
            c.property("ReturnOK", &ReturnCollection::returnOK, &ReturnCollection::setReturnOK);
            c.property("ErrorCode", &ReturnCollection::errorCode, &ReturnCollection::setErrorCode);
            c.method("FireChanged", &ReturnCollection::fireChanged);
            c.raw("LoadForm", 0, 0, [](ReturnCollection& self, std::span<Variant>) {
                return self.loadForm_ ? Variant(self.loadForm_) : Variant::nothing();
            });
        });
        // The table hands out its members as const. They are changed on the local copy, before it
        // becomes the shared static, so no caller meets a half-finished table. This handler keeps
        // the reference where letReturnValue would read the object's value.
        auto& value = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("ReturnValue")));
        value.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
            static_cast<ReturnCollection&>(o).setReturnValue(v);
        };
        auto& form = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("LoadForm")));
        // Anything that is not an object arrives as null and so clears the form.
        form.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
            static_cast<ReturnCollection&>(o).setLoadForm(v.isObject() ? v.obj() : nullptr);
        };
        return i;
    }();
    return info;
}

}  // namespace ZarVBF
