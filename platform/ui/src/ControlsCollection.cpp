/*
 * Looks up a form's controls by name or by position. A name that belongs to a control array yields
 * an object for the whole array, while any other hit yields the control itself.
 */
#include "ui/ControlsCollection.h"

#include "automation/ClassInfo.h"
#include "ui/ControlArrayObject.h"
#include "ui/Form.h"

namespace ui {

const automation::ClassInfo& ControlsCollection::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ControlsCollection>("Object", [](auto& c) {
        c.method("Item", &ControlsCollection::item).asDefault();
        c.property("Count", &ControlsCollection::count);
    });
    return info;
}

// Without a form the count is 0, whereas item() raises an error.
int ControlsCollection::count() const { return form_ ? static_cast<int>(form_->controls().size()) : 0; }

automation::Variant ControlsCollection::item(const automation::Variant& key) const {
    if (!form_) automation::raise(automation::err::ObjectNotSet);
    if (key.isString()) {
        Control* first = nullptr;
        for (const auto& c : form_->controls())
            if (automation::iequals(c->name(), key.str())) {
                first = c.get();
                break;
            }
        if (!first) automation::raise(uierr::ControlNotFound, "Controls", "Control '" + key.str() + "' not found");
        // The first match in form order decides: an index of 0 or more means the name stands for
        // an array, so no single element is returned.
        if (first->index() >= 0)
            return automation::Variant(std::make_shared<ControlArrayObject>(*form_, first->name()));
        return automation::Variant(first->shared_from_this());
    }
    // A number is a position in the form's list, from 0 to count() - 1, and not a control's array
    // index.
    int i = key.toLong();
    if (i < 0 || i >= count()) automation::raise(automation::err::SubscriptOutOfRange);
    return automation::Variant(form_->controls()[static_cast<size_t>(i)]);
}

}  // namespace ui
