/*
 * Wraps text editing around buffer_, which holds the text and the selection. Typed input is
 * checked against locked_ and the length limit before it reaches the buffer, while assignments
 * from code and window messages go to it without those checks here. Each editing path copies the
 * old text and hands it to edited(), or compares up front as setText does, so "Change" is raised
 * only for a real difference. Reads meant for a person are masked when the box holds a secret.
 */
#include "ui/TextBox.h"

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "ui/ActionRefusal.h"
#include "ui/InputRefusal.h"
#include "ui/TextUnits.h"
#include "ui/Texts.h"

namespace ui {

TextBox::TextBox() : Control("TextBox") {}
TextBox::TextBox(std::string typeName) : Control(std::move(typeName)) {}

// Assigning the same text again returns before the buffer is touched, so a "Change" handler that
// writes the value back does not start an endless round.
void TextBox::setText(const std::string& v) {
    if (v == buffer_.text()) return;
    buffer_.setText(v);
    raise("Change");
}

void TextBox::setSelText(const std::string& v) {
    std::string before = buffer_.text();
    buffer_.replaceSelection(v, false);
    edited(before);
}

void TextBox::edited(const std::string& before) {
    if (buffer_.text() != before) raise("Change");
}

Point TextBox::caretPosition() const { return {1 + buffer_.caretX(&font()), 1}; }

void TextBox::userSetValue(const std::string& value) {
    if (locked_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}只能看，不能改。", {fieldText(*this)}));
    // Typed as a person types, in the box with the focus: the box left
    // before checks what it holds, and this one checks its own as it is left.
    if (!hasFocus() && !setFocus()) return;
    std::string before = buffer_.text();
    // Selecting everything makes the new value replace the old one instead of joining it. The
    // length check comes after, so a value it turns down leaves the old text in place, selected.
    buffer_.selectAll();
    if (refusedAsTooLong(value)) return;
    buffer_.replaceSelection(value);
    edited(before);
}

std::optional<std::string> TextBox::textToCopy() {
    if (!passwordChar_.empty()) return std::nullopt;
    return Control::textToCopy();
}

bool TextBox::refusedAsTooLong(std::string_view insert) {
    return refusedByLimit(buffer_, insert, fieldName(), holdsSecret());
}

void TextBox::insertText(const std::string& t) {
    if (locked_ || refusedAsTooLong(t)) return;
    std::string before = buffer_.text();
    buffer_.typeText(t);
    edited(before);
}

// One mark per character, not per byte: "中a" is four bytes of UTF-8 but shows two marks.
std::string TextBox::masked(const std::string& text) const {
    std::string shown;
    for (size_t i = 0; i < charCount(text); ++i) shown += passwordChar_;
    return shown;
}

std::string TextBox::valueText() const { return holdsSecret() ? masked(buffer_.text()) : buffer_.text(); }

std::string TextBox::readProperty(const std::string& property) {
    if (!holdsSecret()) return Control::readProperty(property);
    // What a person reads of a password box: any text it gives (Text,
    // SelText, the Tag a window keeps the stored one in) masked, as shown.
    const Variant value = get(property);
    // Name and PasswordChar stay readable, in whatever letter case they are asked for, and values
    // that are not strings skip the mask.
    if (value.isString() && !automation::iequals(property, "Name") && !automation::iequals(property, "PasswordChar"))
        return masked(value.str());
    return value.toString();
}

int64_t TextBox::windowProc(WindowMessage& m) {
    if (m.msg == wm::EmGetSel) return buffer_.getSelMessage();
    if (m.msg == wm::EmSetSel) {
        buffer_.setSelMessage(m.wParam, m.lParam);
        return 0;
    }
    if (m.msg == wm::EmReplaceSel) {
        // lParam carries a pointer to a std::string; null leaves the text alone. Going through
        // setSelText gives the message the same "Change" rule as an assignment from code.
        if (const auto* text = reinterpret_cast<const std::string*>(m.lParam)) setSelText(*text);
        return 0;
    }
    if (m.msg == wm::SetText) return 0;
    return Control::windowProc(m);
}

void TextBox::defaultKeyDown(int& keyCode, int shift) {
    // Delete is the one key stopped here in a locked box; the others still reach the buffer.
    if (keyCode == key::Delete && locked_) return;
    std::string before = buffer_.text();
    buffer_.keyDown(keyCode, shift);
    edited(before);
}

void TextBox::defaultKeyPress(int& ascii) {
    if (locked_) return;
    std::string before = buffer_.text();
    if (ascii == key::Return) {
        // The line break is checked as one two-character insert, so CR never goes in without LF.
        // In a single-line box Return changes nothing.
        if (multiLine_ && !refusedAsTooLong("\r\n")) buffer_.typeText("\r\n");
    } else if (ascii >= 32 && ascii <= 126) {
        const char c = static_cast<char>(ascii);
        if (!refusedAsTooLong(std::string_view(&c, 1))) buffer_.typeChar(ascii);
    } else {
        // Codes outside 32 to 126, such as Backspace (8), skip the length check and are left to
        // the buffer.
        buffer_.typeChar(ascii);
    }
    edited(before);
}

const automation::ClassInfo& TextBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("TextBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<TextBox> c(i);
        c.property("Text", &TextBox::text, &TextBox::setText).asDefault();
        c.property("MaxLength", &TextBox::maxLength, &TextBox::setMaxLength);
        c.property("MaxLengthInBytes", &TextBox::maxLengthInBytes, &TextBox::setMaxLengthInBytes);
        c.property("SelStart", &TextBox::selStart, &TextBox::setSelStart);
        c.property("SelLength", &TextBox::selLength, &TextBox::setSelLength);
        c.property("SelText", &TextBox::selText, &TextBox::setSelText);
        c.property("PasswordChar", &TextBox::passwordChar, &TextBox::setPasswordChar);
        c.property("Locked", &TextBox::locked, &TextBox::setLocked);
        c.property("MultiLine", &TextBox::multiLine, &TextBox::setMultiLine);
        c.property("Alignment", &TextBox::alignment, &TextBox::setAlignment);
        return i;
    }();
    return info;
}

const ScriptVerbs& TextBox::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<TextBox>("set", "<text>", "替换它的文字，如同键入（含空格的文字加引号: \"two words\"）",
                             [](TextBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
