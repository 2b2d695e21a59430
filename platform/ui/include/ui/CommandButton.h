#pragma once
// A push button: Click; Default (Enter on the form clicks it) and Cancel (Esc).
#include "ui/Control.h"

namespace ui {

class CommandButton : public Control {
public:
    CommandButton();
    const automation::ClassInfo& classInfo() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    bool isDefault() const { return default_; }
    void setDefault(bool v);
    bool isCancel() const { return cancel_; }
    void setCancel(bool v);
    // Value = True clicks the button.
    bool value() const { return false; }
    void setValue(bool v);

    // Clicks without moving the focus (Enter on a default button, Esc, Value).
    void press();

    bool canTakeFocus() const override { return true; }
    std::string captionText() const override { return caption_; }
    bool takesCharacters() const override { return false; }
    // The access key clicks it, the focus coming to it as with the mouse.
    void userAccessKey(char32_t) override { userClick(); }
    void setWindowText(const std::string& t) override { caption_ = t; }

    void clearDefaultFlag() { default_ = false; }
    void clearCancelFlag() { cancel_ = false; }

protected:
    void defaultKeyUp(int& keyCode, int shift) override;

private:
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace ui
