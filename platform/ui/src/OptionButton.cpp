/*
 * Keeps one option of a group chosen: setting one to true clears the others on the same form that
 * share its container and container page.
 */
#include "ui/OptionButton.h"

#include "automation/ClassInfo.h"
#include "ui/Form.h"

namespace ui {

OptionButton::OptionButton() : Control("OptionButton") { setBackColor(vbButtonFace); }

void OptionButton::setValue(bool v) {
    if (!v) {
        value_ = false;
        return;
    }
    // The others are cleared through value_, not setValue(), and before this one is set, so they
    // raise nothing and a Click handler sees the group settled.
    if (form())
        for (const auto& c : form()->controls()) {
            auto* o = dynamic_cast<OptionButton*>(c.get());
            if (o && o != this && o->container() == container() && o->containerPage() == containerPage())
                o->value_ = false;
        }
    bool was = value_;
    value_ = true;
    if (!was) raise("Click");
}

void OptionButton::userClick() {
    if (!hasFocus() && !setFocus()) return;
    // A click on the option already chosen still raises Click; setValue(true) would stay silent.
    if (value_) raise("Click");
    else setValue(true);
}

// The argument is ignored: any value, even "false", chooses the option.
void OptionButton::userSetValue(const std::string&) { userClick(); }

const automation::ClassInfo& OptionButton::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("OptionButton");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<OptionButton> c(i);
        c.property("Value", &OptionButton::value, &OptionButton::setValue).asDefault();
        c.property("Caption", &OptionButton::caption, &OptionButton::setCaption);
        return i;
    }();
    return info;
}

const ScriptVerbs& OptionButton::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<OptionButton>("set", "<value>", "选中这个选项（任何值）",
                                  [](OptionButton& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
