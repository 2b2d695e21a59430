#pragma once
// An option button: choosing one clears the others of its group (the option
// buttons in the same container); Click when it becomes chosen.
#include "ui/Control.h"

namespace ui {

class OptionButton : public Control {
public:
    OptionButton();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    bool value() const { return value_; }
    void setValue(bool v);

    bool canTakeFocus() const override { return true; }
    void userClick() override;
    void userSetValue(const std::string& value) override;
    std::string valueText() const override { return value_ ? "True" : "False"; }
    std::string captionText() const override { return caption_; }
    bool takesCharacters() const override { return false; }
    void userAccessKey(char32_t) override { userClick(); }

private:
    bool value_ = false;
};

}  // namespace ui
