#pragma once
// The text box: Text (Change on every change), MaxLength in characters or,
// for ANSI edit boxes, in GBK bytes (MaxLengthInBytes), SelStart/SelLength/
// SelText, PasswordChar, Locked, MultiLine; KeyDown/KeyPress/KeyUp with
// by-reference codes, Validate with Cancel, GotFocus/LostFocus.
#include "ui/Control.h"
#include "ui/EditBuffer.h"

namespace ui {

class TextBox : public Control {
public:
    TextBox();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    const std::string& text() const { return buffer_.text(); }
    // Raises Change when the text differs.
    void setText(const std::string& v);
    int maxLength() const { return buffer_.maxLength(); }
    void setMaxLength(int v) { buffer_.setMaxLength(v); }
    bool maxLengthInBytes() const { return buffer_.maxLengthInBytes(); }
    void setMaxLengthInBytes(bool v) { buffer_.setMaxLengthInBytes(v); }
    // Whether the box feeds a char or varchar column (refusing a character GBK lacks).
    void setHoldsGbkOnly(bool v) { buffer_.setHoldsGbkOnly(v); }
    int selStart() const { return buffer_.selStart(); }
    void setSelStart(int v) { buffer_.setSelStart(v); }
    int selLength() const { return buffer_.selLength(); }
    void setSelLength(int v) { buffer_.setSelLength(v); }
    std::string selText() const { return buffer_.selText(); }
    void setSelText(const std::string& v);
    const std::string& passwordChar() const { return passwordChar_; }
    void setPasswordChar(const std::string& v) { passwordChar_ = v; }
    // A password box gives its text to no road a person reads: what it
    // shows, `read` and `expect` of any property, the clipboard, a refusal.
    bool holdsSecret() const override { return !passwordChar_.empty(); }
    std::string readProperty(const std::string& property) override;
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool v) { multiLine_ = v; }
    int alignment() const { return alignment_; }
    void setAlignment(int v) { alignment_ = v; }

    bool canTakeFocus() const override { return true; }
    bool takesText() const override { return true; }
    EditBuffer* editedText() override { return &buffer_; }
    void userSetValue(const std::string& value) override;
    std::string valueText() const override;
    std::string windowText() const override { return buffer_.text(); }
    void setWindowText(const std::string& t) override { setText(t); }
    void insertText(const std::string& t) override;
    Point caretPosition() const override;
    bool wantsKey(int keyCode, int shift) const override {
        return multiLine_ && (keyCode == key::Return || isPageKey(keyCode));
    }

protected:
    explicit TextBox(std::string typeName);
    // A password box gives nothing to the clipboard (copy, cut).
    std::optional<std::string> textToCopy() override;
    bool textLocked() const override { return locked_; }
    bool holdsLines() const override { return multiLine_; }
    // Refuses, with a message, what would make the text longer than MaxLength.
    bool refusedAsTooLong(std::string_view insert) override;
    int64_t windowProc(WindowMessage& m) override;
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;
    EditBuffer buffer_;

private:
    void edited(const std::string& before);
    // One PasswordChar for each character of `text`.
    std::string masked(const std::string& text) const;
    std::string passwordChar_;
    bool locked_ = false;
    bool multiLine_ = false;
    int alignment_ = 0;
};

}  // namespace ui
