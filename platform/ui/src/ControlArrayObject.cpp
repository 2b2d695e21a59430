/*
 * Presents a control array as an object whose members are found by name, with Item as the default.
 * Count and the bounds come from a temporary ControlArrayBase on each call, so they follow the
 * form's present controls.
 */
#include "ui/ControlArrayObject.h"

#include "automation/ClassInfo.h"
#include "ui/ControlArray.h"
#include "ui/Form.h"

namespace ui {

const automation::ClassInfo& ControlArrayObject::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ControlArrayObject>("Object", [](auto& c) {
        c.method("Item", &ControlArrayObject::item).asDefault();
        c.property("Count", &ControlArrayObject::count);
        c.property("LBound", &ControlArrayObject::lbound);
        c.property("UBound", &ControlArrayObject::ubound);
    });
    return info;
}

automation::Variant ControlArrayObject::item(int index) const {
    // The form returns a reference; shared_from_this() makes the Variant a co-owner of that
    // control.
    return automation::Variant(form_->control(name_, index).shared_from_this());
}
int ControlArrayObject::count() const { return ControlArrayBase(*form_, name_).count(); }
int ControlArrayObject::lbound() const { return ControlArrayBase(*form_, name_).lbound(); }
int ControlArrayObject::ubound() const { return ControlArrayBase(*form_, name_).ubound(); }

}  // namespace ui
