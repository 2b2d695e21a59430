/*
 * Implements a check box whose value is 0, 1 or 2. Clicks, the space key and script input all go
 * through setValue, which rejects other numbers and raises Click after storing a new value, so
 * setting the present value again raises nothing. The static tables expose Value and Caption to
 * late-bound code and add a set verb to those of Control.
 */
#include "ui/CheckBox.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"

namespace ui {

CheckBox::CheckBox() : Control("CheckBox") { setBackColor(vbButtonFace); }

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    if (v == value_) return;
    value_ = v;
    raise("Click");
}

void CheckBox::userClick() {
    if (!hasFocus() && !setFocus()) return;
    // A value of 2 also turns to checked, since just the checked state goes to unchecked.
    setValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::userSetValue(const std::string& value) {
    auto n = automation::parseNumber(value);
    // Text that is neither a number nor "true" counts as 0. 0.5 truncates to 0, and 7 becomes 1
    // below.
    int v = n ? static_cast<int>(*n) : (automation::iequals(value, "true") ? 1 : 0);
    if (v != 0 && v != 2) v = 1;
    if (!hasFocus() && !setFocus()) return;
    setValue(v);
}

void CheckBox::defaultKeyUp(int& keyCode, int) {
    if (keyCode == key::Space) setValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

const automation::ClassInfo& CheckBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("CheckBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<CheckBox> c(i);
        c.property("Value", &CheckBox::value, &CheckBox::setValue).asDefault();
        c.property("Caption", &CheckBox::caption, &CheckBox::setCaption);
        return i;
    }();
    return info;
}

const ScriptVerbs& CheckBox::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<CheckBox>("set", "<0|1>", "取消勾选（0）或勾选（1）它",
                              [](CheckBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
