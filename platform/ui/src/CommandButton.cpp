/*
 * Implements a push button whose Click comes from press(), from setting Value to true, or from
 * releasing the space key. The Default and Cancel flags are kept here and mirrored on the form,
 * which records one button for each role.
 */
#include "ui/CommandButton.h"

#include "automation/ClassInfo.h"
#include "ui/Form.h"

namespace ui {

CommandButton::CommandButton() : Control("CommandButton") {}

void CommandButton::setDefault(bool v) {
    default_ = v;
    if (!form()) return;
    // Gives the role up just when this button holds it, so clearing the flag here cannot take the
    // role from another button.
    if (v) form()->setDefaultButton(this);
    else if (form()->defaultButton() == this) form()->setDefaultButton(nullptr);
}

void CommandButton::setCancel(bool v) {
    cancel_ = v;
    if (!form()) return;
    if (v) form()->setCancelButton(this);
    else if (form()->cancelButton() == this) form()->setCancelButton(nullptr);
}

void CommandButton::setValue(bool v) {
    if (v) press();
}

void CommandButton::press() {
    // A disabled button, or one inside a disabled container, ignores the press without an error.
    if (!effectivelyEnabled()) return;
    raise("Click");
}

void CommandButton::defaultKeyUp(int& keyCode, int) {
    if (keyCode == key::Space) raise("Click");
}

const automation::ClassInfo& CommandButton::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("CommandButton");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<CommandButton> c(i);
        c.property("Value", &CommandButton::value, &CommandButton::setValue).asDefault();
        c.property("Caption", &CommandButton::caption, &CommandButton::setCaption);
        c.property("Default", &CommandButton::isDefault, &CommandButton::setDefault);
        c.property("Cancel", &CommandButton::isCancel, &CommandButton::setCancel);
        return i;
    }();
    return info;
}

}  // namespace ui
