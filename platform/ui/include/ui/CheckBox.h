#pragma once
// A check box: Value 0 unchecked, 1 checked, 2 grayed; Click when the value
// changes (by the user or in code).
#include "ui/Control.h"

namespace ui {

class CheckBox : public Control {
public:
    CheckBox();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    int value() const { return value_; }
    void setValue(int v);  // error 380 outside 0..2
    bool checked() const { return value_ == vbChecked; }

    bool canTakeFocus() const override { return true; }
    void userClick() override;
    void userSetValue(const std::string& value) override;
    std::string valueText() const override { return std::to_string(value_); }
    std::string captionText() const override { return caption_; }
    bool takesCharacters() const override { return false; }
    void userAccessKey(char32_t) override { userClick(); }

protected:
    void defaultKeyUp(int& keyCode, int shift) override;

private:
    int value_ = vbUnchecked;
};

}  // namespace ui
