/*
 * Supplies the behaviour that controls share: naming, geometry, focus, events, keyboard messages,
 * clipboard and late-bound members. A message enters dispatchMessage, passes the hooks and reaches
 * windowProc, which raises the key event first and runs the default action unless a handler set
 * the code to 0. Methods such as userClick and userPaste take the focus first and stop if it is
 * refused. Cut, delete and paste reuse the default key handling or typed characters, so they
 * change text the way the keyboard does. Which control has the focus is asked of app(), not stored
 * here.
 */
#include "ui/Control.h"

#include <algorithm>

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "ui/ActionRefusal.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/EditBuffer.h"
#include "ui/Form.h"
#include "ui/InputRefusal.h"
#include "ui/Label.h"
#include "ui/SSTab.h"
#include "ui/TextMetrics.h"
#include "ui/TextUnits.h"
#include "ui/Texts.h"
#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace ui {

using automation::ClassBuilder;
using automation::ClassInfo;

Control::Control(std::string typeName) : typeName_(std::move(typeName)), font_(std::make_shared<StdFont>()) {
    hWnd_ = app().registerWindow(*this);
}

Control::~Control() {
    app().unregisterWindow(hWnd_);
    // A form is its own form_, so it is left out here: there is no outer form to forget it.
    if (form_ && form_ != this) form_->forgetControl(this);
}

// A member of a control array has an index of 0 or more and is shown with it, such as Text1(2); a
// negative index means a single control.
std::string Control::displayName() const {
    if (index_ < 0) return name_;
    return name_ + "(" + std::to_string(index_) + ")";
}

// Reduces a caption to the bare name used in messages. "姓名(&N)：" loses the access key in brackets
// and then the full-width colon, giving "姓名"; "&Save *" loses & and *, then the blank left at the
// end, giving "Save".
std::string nameOfCaption(std::string caption) {
    const size_t key = caption.find("(&");
    if (key != std::string::npos && caption.find(')', key) != std::string::npos)
        caption.erase(key, caption.find(')', key) - key + 1);
    // In UTF-8 a byte with its high bit set belongs to a character outside ASCII. In such captions
    // blanks are dropped altogether, so "姓 名" becomes "姓名"; otherwise leading blanks go and runs
    // shrink to one.
    const bool chinese = std::any_of(caption.begin(), caption.end(), [](char c) { return (c & 0x80) != 0; });
    std::string name;
    for (const char c : caption) {
        if (c == '&' || c == '*' || c == ':') continue;
        if (c == ' ' && (chinese || name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    for (const std::string_view tail : {std::string_view("："), std::string_view(" ")})
        if (name.size() >= tail.size() && std::string_view(name).substr(name.size() - tail.size()) == tail)
            name.erase(name.size() - tail.size());
    return name;
}

// Finds the control whose caption names this one, or null if none fits. Candidates must share the
// container and its page, since positions are compared directly.
const Control* Control::labelBeside() const {
    if (!form_ || form_ == this) return nullptr;
    const Control* best = nullptr;
    const int middle = top_ + height_ / 2;
    for (const auto& c : form_->controls()) {
        // A label, or a box of its kind whose caption names the pair it begins
        // (a range's "from" box: 编辑日期 [from] [to]).
        const bool names = dynamic_cast<const Label*>(c.get()) ||
                           (c.get() != this && c->className() == className() && !c->captionText().empty());
        if (!names || c->container_ != container_ || c->containerPage_ != containerPage_) continue;
        // On the box's row and ending before the box starts; the nearest one.
        const bool sameRow = (middle >= c->top_ && middle <= c->top_ + c->height_) ||
                             (c->top_ + c->height_ / 2 >= top_ && c->top_ + c->height_ / 2 <= top_ + height_);
        // The candidate may reach up to 60 units past the left edge of this control, but must
        // start to the left of it.
        if (!sameRow || c->left_ + c->width_ > left_ + 60 || c->left_ >= left_) continue;
        if (!best || c->left_ > best->left_) best = c.get();
    }
    return best;
}

// Tries the sources from nearest to furthest: an explicit field name, its own caption, the label
// beside it, the holders outwards, then the form. displayName() is the last resort, so the result
// is not left empty while the control has a name.
std::string Control::fieldName() const {
    if (!fieldName_.empty()) return fieldName_;
    std::string name = nameOfCaption(captionText());
    if (name.empty())
        if (const Control* label = labelBeside()) name = nameOfCaption(label->captionText());
    // A control with no words of its own beside it (a grid, a list) is known
    // by what holds it: its frame, its page of tabs, its window; never by its
    // name in the program.
    for (const Control* in = this; name.empty() && in; in = in->container_) {
        const Control* holder = in->container_;
        // The page number belongs to the inner control, so the tab caption is read with
        // in->containerPage_ and not with the page of the holder.
        if (auto* tabs = dynamic_cast<const SSTab*>(holder); tabs && in->containerPage_ >= 0)
            name = nameOfCaption(tabs->tabCaption(in->containerPage_));
        else if (holder) name = nameOfCaption(holder->captionText());
    }
    if (name.empty() && form_ && form_ != this) name = nameOfCaption(form_->captionText());
    return name.empty() ? displayName() : name;
}

// A negative width or height leaves that size as it is; the position is stored whatever its sign.
void Control::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    if (width >= 0) setWidth(width);
    if (height >= 0) setHeight(height);
}

void Control::setEnabled(bool v) {
    // Read before the flag changes, because afterwards it could no longer be told whether the
    // focus has to move on.
    bool hadFocus = hasFocus();
    enabled_ = v;
    if (hadFocus && !canReceiveFocus()) app().moveFocus(true);
}

void Control::setVisible(bool v) {
    bool hadFocus = hasFocus();
    visible_ = v;
    if (hadFocus && !canReceiveFocus()) app().moveFocus(true);
}

// Visible means that the control and its whole chain of containers are visible and that each
// container shows the page the inner control lies on.
bool Control::effectivelyVisible() const {
    if (!visible_) return false;
    if (!container_) return true;
    return container_->effectivelyVisible() && container_->pageShown(containerPage_);
}

// Walks outwards through the containers; the outermost one then asks the form, so disabling a
// frame or the form disables what it holds without touching enabled_.
bool Control::effectivelyEnabled() const {
    if (!enabled_) return false;
    if (container_) return container_->effectivelyEnabled();
    if (form_ && form_ != this) return form_->enabled();
    return true;
}

void Control::setTabIndex(int v) {
    // The form renumbers its controls together, so that moving one to a new place adjusts the
    // others; a form or a control without one just stores the number.
    if (form_ && form_ != this) form_->renumberTabIndexes(*this, v);
    else tabIndex_ = v;
}

void Control::setFontObject(std::shared_ptr<StdFont> f) {
    // A null font is ignored and the present one stays. The object is shared, not copied, so later
    // changes to it reach whatever else holds it.
    if (f) font_ = std::move(f);
}

void Control::setContainer(Control* container, int page) {
    container_ = container;
    // Without a container a page has no meaning, so it is reset to -1.
    containerPage_ = container ? page : -1;
}

// The quiet test used when looking for a place for the focus. It also asks for a loaded form,
// which setFocus does not check itself.
bool Control::canReceiveFocus() const {
    return canTakeFocus() && form_ && form_->isLoaded() && effectivelyVisible() && effectivelyEnabled();
}

bool Control::hasFocus() const { return app().focusedControl() == this; }

bool Control::setFocus() {
    // A control that cannot be used is reported to the user. A false result from app().setFocus is
    // different: the move did not take place, and callers here then give up their action.
    if (!canTakeFocus() || !effectivelyVisible() || !effectivelyEnabled() || !form_)
        refuseAction(*this, uierr::InvalidProcedureCall,
                     uiText("{}现在不能用：它没有启用或看不见。", {fieldText(*this)}));
    return app().setFocus(*this);
}

// Undoes what raise() does for control arrays: the index put in front of the arguments is cut off,
// so typed handlers such as onKeyDown find their values at the same positions with or without an
// index. The subspan still points at the raised values, so what a handler writes gets back to the
// caller.
int Control::on(std::string_view event, automation::Callback<void(std::span<Variant>)> handler) {
    return events().connect(event, [this, handler = std::move(handler)](std::span<Variant> a) {
        if (index_ >= 0 && !a.empty()) handler(a.subspan(1));
        else handler(a);
    });
}

namespace {
// An argument that was not passed reads as 0.
int argInt(std::span<Variant> a, size_t i) { return i < a.size() ? a[i].toLong() : 0; }
}  // namespace

int Control::onClick(automation::Callback<void()> h) {
    return on("Click", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Control::onDblClick(automation::Callback<void()> h) {
    return on("DblClick", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Control::onChange(automation::Callback<void()> h) {
    return on("Change", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Control::onGotFocus(automation::Callback<void()> h) {
    return on("GotFocus", [h = std::move(h)](std::span<Variant>) { h(); });
}
int Control::onLostFocus(automation::Callback<void()> h) {
    return on("LostFocus", [h = std::move(h)](std::span<Variant>) { h(); });
}
// Copies the cancel flag out, lets the handler change it, and writes it back into the argument,
// where the code that raised Validate reads it.
int Control::onValidate(automation::Callback<void(bool&)> h) {
    return on("Validate", [h = std::move(h)](std::span<Variant> a) {
        bool cancel = !a.empty() && a[0].toBool();
        h(cancel);
        if (!a.empty()) a[0] = Variant(cancel);
    });
}
// The key code goes both ways: setting it to 0 in the handler makes windowProc skip the default
// action. The shift state is passed by value and changes to it are lost.
int Control::onKeyDown(automation::Callback<void(int&, int)> h) {
    return on("KeyDown", [h = std::move(h)](std::span<Variant> a) {
        int code = argInt(a, 0);
        h(code, argInt(a, 1));
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(code));
    });
}
int Control::onKeyUp(automation::Callback<void(int&, int)> h) {
    return on("KeyUp", [h = std::move(h)](std::span<Variant> a) {
        int code = argInt(a, 0);
        h(code, argInt(a, 1));
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(code));
    });
}
int Control::onKeyPress(automation::Callback<void(int&)> h) {
    return on("KeyPress", [h = std::move(h)](std::span<Variant> a) {
        int ascii = argInt(a, 0);
        h(ascii);
        if (!a.empty()) a[0] = Variant(static_cast<int16_t>(ascii));
    });
}

void Control::disconnect(int cookie) { events().disconnect(cookie); }

// Raises an event through app().dispatchEvent. For a member of a control array the index goes in
// front, so KeyPress on element 2 passes (2, ascii), and the changed values are copied back into
// args without it.
void Control::raise(std::string_view event, std::span<Variant> args) {
    if (!hasEvents()) return;
    // A handler may drop the last reference to this control; keep holds it until the event is
    // over.
    auto keep = shared_from_this();
    if (index_ < 0) {
        app().dispatchEvent([&] { events().raise(event, args); });
        return;
    }
    std::vector<Variant> all;
    all.reserve(args.size() + 1);
    all.emplace_back(static_cast<int16_t>(index_));
    all.insert(all.end(), args.begin(), args.end());
    app().dispatchEvent([&] { events().raise(event, all); });
    // The offset of 1 skips the index. Without this copy a handler that set a key code to 0 would
    // have no effect in a control array.
    for (size_t i = 0; i < args.size(); ++i) args[i] = std::move(all[i + 1]);
}

int64_t Control::dispatchMessage(WindowMessage message) {
    auto keep = shared_from_this();
    // Works on a copy, so a hook that adds or removes hooks during the message does not disturb
    // the loops, and the hooks stay alive until both have run.
    auto hooks = hooks_;
    bool run = true;
    int64_t result = 0;
    for (auto& h : hooks) h->before(message, run, result);
    // A hook can clear run in before() and supply the result itself; after() is still called on
    // the hooks.
    if (run) result = windowProc(message);
    for (auto& h : hooks) h->after(message);
    return result;
}

void Control::addMessageHook(std::shared_ptr<MessageHook> hook) { hooks_.push_back(std::move(hook)); }

void Control::removeMessageHook(const std::shared_ptr<MessageHook>& hook) {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

// A character outside ASCII (typed through an input method): KeyPress sees
// its ANSI code as VB does (a double-byte code as a negative Integer); unless
// a handler drops it, it goes into the text.
int64_t Control::typedThroughInputMethod(uint32_t codePoint) {
    std::string text = utf8OfCodePoint(codePoint);
    if (text.empty()) return 0;
    auto code = vb::gbk::codeOf(static_cast<char32_t>(codePoint));
    // 中 has the GBK code D6D0, 54992, which becomes -10544 as a 16-bit Integer. A character
    // without a GBK code is reported as a question mark.
    Variant args[] = {Variant(static_cast<int16_t>(code ? *code : '?'))};
    raise("KeyPress", args);
    // Just 0 counts here: another code set by a handler does not replace the character, as the
    // original text is inserted.
    if (args[0].toLong() == 0) return 0;
    insertText(text);
    return static_cast<int64_t>(codePoint);
}

int64_t Control::windowProc(WindowMessage& m) {
    switch (m.msg) {
        case wm::KeyDown:
        case wm::KeyUp: {
            bool down = m.msg == wm::KeyDown;
            Variant args[] = {Variant(static_cast<int16_t>(m.wParam)), Variant(static_cast<int16_t>(m.lParam))};
            // The form sees the key before the control does. Both events use the same args, so a
            // code changed by the form is what the control receives, and 0 ends the message here.
            if (Form* previewing = app().takeKeyPreview(*this)) {
                previewing->raise(down ? "KeyDown" : "KeyUp", args);
                if (args[0].toLong() == 0) return 0;
            }
            raise(down ? "KeyDown" : "KeyUp", args);
            int code = args[0].toLong();
            // Clipboard keys come after the events, so a handler can still cancel them, and before
            // the default action, so that the key is not handled twice.
            if (code != 0 && down && clipboardKey(code, static_cast<int>(m.lParam))) return code;
            if (code != 0) {
                if (down) defaultKeyDown(code, static_cast<int>(m.lParam));
                else defaultKeyUp(code, static_cast<int>(m.lParam));
            }
            return code;
        }
        case wm::Char: {
            // Characters above ASCII take their own path, because their event code is not the code
            // point and the whole character has to be inserted. That path has no form preview.
            if (m.wParam > 0x7F) return typedThroughInputMethod(static_cast<uint32_t>(m.wParam));
            Variant args[] = {Variant(static_cast<int16_t>(m.wParam))};
            if (Form* previewing = app().takeKeyPreview(*this)) {
                previewing->raise("KeyPress", args);
                if (args[0].toLong() == 0) return 0;
            }
            raise("KeyPress", args);
            int ascii = args[0].toLong();
            if (ascii != 0) defaultKeyPress(ascii);
            return ascii;
        }
        case wm::SetFocus: raise("GotFocus"); return 0;
        case wm::KillFocus: raise("LostFocus"); return 0;
        // Counts GBK bytes and not characters, so "中a" has length 3.
        case wm::GetTextLength: return static_cast<int64_t>(gbkByteLength(windowText()));
        default: return 0;
    }
}

// A control that cannot take the focus by its nature, as canTakeFocus() tells, is clicked without
// moving it. For the others a refused focus, such as when another control holds on to it, means no
// Click.
void Control::userClick() {
    if (canTakeFocus() && !hasFocus() && !setFocus()) return;
    raise("Click");
}

void Control::userDblClick() {
    if (canTakeFocus() && !hasFocus() && !setFocus()) return;
    raise("DblClick");
}

void Control::userSelectText(int anchor, int caret) {
    if (!takesText()) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}不能输入文字。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    // Asked after the focus has moved, since taking the focus can change whether an edit is under
    // way.
    EditBuffer* text = editedText();
    if (!text) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}现在没有在输入文字。", {fieldText(*this)}));
    text->select(anchor, caret);
}

void Control::userDblClickText(int position) {
    // The caret is placed first, which also takes the focus; then the word around the position is
    // selected, and the event is raised last so that its handler sees the selection.
    userSelectText(position, position);
    if (!hasFocus()) return;
    if (EditBuffer* text = editedText()) text->selectWord(position);
    userDblClick();
}

bool Control::answersAccessKey(char32_t key) const {
    return key != 0 && accessKeyOf(captionText()) == key && accessKeyTarget();
}

Control* Control::accessKeyTarget() const { return canReceiveFocus() ? const_cast<Control*>(this) : nullptr; }

// Searches forward in tab order from this control and does not wrap round: after the last one that
// can take the focus the result is null.
Control* Control::nextTakingFocus() const {
    if (!form_ || form_ == this) return nullptr;
    bool past = false;
    for (Control* c : form_->tabOrder()) {
        if (past && c->canReceiveFocus()) return c;
        past = past || c == this;
    }
    return nullptr;
}

void Control::userAccessKey(char32_t) {
    Control* target = accessKeyTarget();
    // The target can differ from this control, so focus and selection are applied to what
    // accessKeyTarget() returned.
    if (!target || (!target->hasFocus() && !target->setFocus())) return;
    target->selectAllEntered();
}

void Control::selectAllEntered() {
    if (EditBuffer* text = editedText(); text && hasFocus()) text->selectAll();
}

// Clipboard.

namespace {

enum class ClipboardCommand { None, Copy, Cut, Paste };

// The shift state must match exactly, so Ctrl+Shift+C is no command. Ctrl+Insert, Shift+Delete and
// Shift+Insert are the second set of keys for copy, cut and paste.
ClipboardCommand clipboardCommandOf(int code, int shift) {
    if (shift == vbCtrlMask) {
        if (code == 'C' || code == key::Insert) return ClipboardCommand::Copy;
        if (code == 'X') return ClipboardCommand::Cut;
        if (code == 'V') return ClipboardCommand::Paste;
    }
    if (shift == vbShiftMask) {
        if (code == key::Delete) return ClipboardCommand::Cut;
        if (code == key::Insert) return ClipboardCommand::Paste;
    }
    return ClipboardCommand::None;
}

}  // namespace

// Returns true when the key is used up, even if nothing was selected to copy, so that windowProc
// skips the default action. Copy is tried first because a control may let its selection be copied
// without taking part in cut and paste.
bool Control::clipboardKey(int keyCode, int shift) {
    const ClipboardCommand command = clipboardCommandOf(keyCode, shift);
    if (command == ClipboardCommand::Copy && copiesSelection()) {
        userCopy();
        return true;
    }
    if (!takesClipboard()) return false;
    switch (command) {
        case ClipboardCommand::Copy: userCopy(); return true;
        case ClipboardCommand::Cut: userCut(); return true;
        case ClipboardCommand::Paste: userPaste(clipboard().text()); return true;
        case ClipboardCommand::None: return false;
    }
    return false;
}

// Gives no value when there is no edit or nothing is selected, which lets userCopy leave the
// clipboard as it was and not empty it.
std::optional<std::string> Control::textToCopy() {
    EditBuffer* text = editedText();
    if (!text || text->selLength() == 0) return std::nullopt;
    return text->selText();
}

void Control::userCopy() {
    if (auto text = textToCopy()) clipboard().setText(*text);
}

void Control::userCut() {
    auto text = textToCopy();
    if (!text) return;
    if (!readyToChangeText(false)) {
        app().beep();
        return;
    }
    // Copied from what is selected once the text is ready (a grid's cell
    // selects all of its text as its edit begins).
    if (auto selected = textToCopy()) text = selected;
    clipboard().setText(*text);
    // Removes the text through the default Delete key handling, so the control reacts as it does
    // to typing; no KeyDown event is raised for it.
    int del = key::Delete;
    defaultKeyDown(del, 0);
}

void Control::userRightClick() {
    // The result is ignored on purpose of the action itself: a right click raises no Click, so
    // nothing remains to be stopped if the focus stays elsewhere.
    if (canTakeFocus() && !hasFocus()) setFocus();
}

std::vector<EditMenuItem> Control::editMenu() {
    std::vector<EditMenuItem> items;
    if (!offersEditMenu()) return items;
    for (EditCommand c : kEditCommands)
        items.push_back({c, editCommandCaption(c, app().language()), editCommandEnabled(c)});
    if (copiesCells())
        items.push_back({EditCommand::CopyCell, editCommandCaption(EditCommand::CopyCell, app().language()),
                         editCommandEnabled(EditCommand::CopyCell)});
    return items;
}

// Decides both how the menu shows a command and whether userEditCommand carries it out, so the two
// cannot disagree. The commands that change text also need takesClipboard() and textChangeable().
bool Control::editCommandEnabled(EditCommand command) {
    if (!offersEditMenu()) return false;
    const EditBuffer* text = editedText();
    switch (command) {
        case EditCommand::Copy: return textToCopy().has_value();
        case EditCommand::Cut: return takesClipboard() && textChangeable() && textToCopy().has_value();
        case EditCommand::Paste: return takesClipboard() && textChangeable() && !clipboard().text().empty();
        case EditCommand::Delete: return takesClipboard() && textChangeable() && text && text->selLength() > 0;
        // Offered while some text is still unselected; with 5 of 5 characters selected it is off,
        // and with 3 of 5 it is on.
        case EditCommand::SelectAll: return text && text->length() > 0 && text->selLength() < text->length();
        case EditCommand::CopyCell: return copiesCells() && cellToCopy().has_value();
    }
    return false;
}

void Control::userEditCommand(EditCommand command) {
    // Checked again at the time of choice, because the selection or the clipboard may have changed
    // since the menu was built.
    if (!editCommandEnabled(command))
        refuseAction(*this, uierr::InvalidProcedureCall,
                     uiText("{}现在不能{}。", {fieldText(*this), editCommandText(command, app().language())}));
    switch (command) {
        case EditCommand::Cut: userCut(); break;
        case EditCommand::Copy: userCopy(); break;
        case EditCommand::Paste: userPaste(clipboard().text()); break;
        case EditCommand::Delete: deleteSelection(); break;
        case EditCommand::SelectAll: selectAllOfIt(); break;
        case EditCommand::CopyCell:
            if (auto cell = cellToCopy()) clipboard().setText(*cell);
            break;
    }
}

void Control::deleteSelection() {
    if (!readyToChangeText(false)) {
        app().beep();
        return;
    }
    int del = key::Delete;
    defaultKeyDown(del, 0);
}

void Control::selectAllOfIt() {
    // Sent as Ctrl+A to defaultKeyDown, so a control that handles this key in its own way is
    // obeyed here too.
    int a = 'A';
    defaultKeyDown(a, vbCtrlMask);
}

namespace {

// A number as another program may write it, in the characters a person
// types: full-width digits, signs, points, commas and blanks as their
// narrow forms, blanks (tabs too) around it gone.
std::string numberAsTyped(std::string_view line) {
    std::string out;
    for (size_t at = 0; at < line.size();) {
        const char32_t c = vb::utf8::decode(line, at);
        // The full-width forms lie in the same order as ASCII from ! to ~, so a fixed shift
        // converts them: U+FF11 minus U+FF01 is 16, and ! (33) plus 16 is 49, the digit 1.
        if (c >= U'\uFF01' && c <= U'\uFF5E') out += static_cast<char>(c - U'\uFF01' + U'!');
        else if (c == U'\u3000' || c == U'\t') out += ' ';
        else vb::utf8::append(out, c);
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Cleans the text to what this box can hold, makes the box ready, checks length and number, and
// finally types the result. The steps that refuse the text come before typing, so a refused paste
// adds no part of it.
void Control::userPaste(const std::string& text) {
    if (!takesClipboard())
        automation::raise(uierr::InvalidProcedureCall, className(), displayName() + " takes no text");
    if (!hasFocus() && !setFocus()) return;
    const NumberPaste number = numberPaste();
    // A box of one line takes the first line; a box of several takes every
    // line break as CR LF, as Enter types it. Other control characters are
    // not typed. A number box takes its first line as one number.
    std::string piece;
    if (number != NumberPaste::None) {
        piece = numberAsTyped(std::string_view(text).substr(0, text.find_first_of("\r\n")));
    } else if (!holdsLines() && text.substr(0, text.find_first_of("\r\n")).find('\t') != std::string::npos) {
        // A list's row copied whole (its cells tab-separated) is no one value:
        // its cells run together would be a text nobody typed.
        tellRefusal(uiText("{}只能粘贴一个值，剪贴板里是一行的几个单元格：请用右键菜单的“复制单元格”只复制其中一个。",
                           {fieldText(*this)}));
        pasteRefused();
        return;
    } else {
        for (size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '\r' || c == '\n') {
                if (!holdsLines()) break;
                // Steps over the LF of a pair, so CR LF gives one break, while a lone CR or a lone
                // LF also becomes CR LF.
                if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
                piece += "\r\n";
            } else if (static_cast<unsigned char>(c) >= 32 || c == '\t') {
                if (c != '\t') piece += c;
            }
        }
    }
    if (piece.empty()) return;
    // Must come before pastedNumber, which reads the selection and the text of the current edit;
    // in a grid that edit may begin just now.
    if (!readyToChangeText(true)) {
        app().beep();
        return;
    }
    // Counts characters, not UTF-8 bytes, so Chinese text is not cut off at a third of the limit.
    if (charCount(piece) > static_cast<size_t>(PasteLimit)) {
        tellRefusal(tooLongText(fieldName(), PasteLimit, false));
        pasteRefused();
        return;
    }
    // On success pastedNumber has rewritten piece, so the checks and the typing below work on the
    // bare digits.
    if (number != NumberPaste::None && !pastedNumber(piece, number)) {
        pasteRefused();
        return;
    }
    if (refusedAsTooLong(piece)) {
        pasteRefused();
        return;
    }
    std::string typed;
    for (size_t at = 0; at < piece.size(); ++at) {
        // The LF that remains stands for the break: "a\r\nb" is typed as a, LF, b.
        if (piece[at] == '\r') continue;  // CR LF: one Enter
        typed += piece[at];
    }
    // Enters the text as typed characters and not by changing the buffer, so that it takes the
    // same path as the keyboard.
    app().typeCharacters(*this, typed);
}

// Checks the number as it would stand in the box after the paste, not just the pasted piece, and
// tells the user why it is refused. piece is replaced by the bare digits only on success.
bool Control::pastedNumber(std::string& piece, NumberPaste number) {
    // The number as its keys type it: no grouping commas, no plus sign.
    std::string digits;
    for (char c : piece)
        if (c != ',' && c != '+' && c != ' ') digits += c;
    if (number == NumberPaste::Whole) {
        // 12.00 is the whole number 12.
        if (const size_t point = digits.find('.');
            point != std::string::npos && digits.find_first_not_of('0', point + 1) == std::string::npos)
            digits.erase(point);
    }
    // What the box holds once the paste took the selection's place.
    const EditBuffer* edit = editedText();
    std::string result = digits;
    if (edit) {
        const auto start = static_cast<size_t>(edit->selStart());
        // Puts together the text before the selection, the digits and the text after it. With
        // "1985", 98 selected and 7 pasted, the result is "175".
        result = charSubstr(edit->text(), 0, start) + digits +
                 charSubstr(edit->text(), start + static_cast<size_t>(edit->selLength()));
    }
    // A good piece can still make a bad whole: 1.5 pasted after 2.5 would give 2.51.5.
    if (!typedNumber(piece) || !typedNumber(result) || digits.find(' ') != std::string::npos) {
        tellRefusal(notAPlainNumberText(pasteFieldName(), piece, std::nullopt, std::nullopt));
        return false;
    }
    // Looks at the result, so a point already in the box counts as well as a pasted one.
    if (number == NumberPaste::Whole && result.find('.') != std::string::npos) {
        tellRefusal(notWholeText(pasteFieldName(), piece));
        return false;
    }
    if (refusesPastedNumber(result)) return false;
    piece = digits;
    return true;
}

// The default for controls that take no value; those that do, such as CheckBox and ComboBox,
// override it.
void Control::userSetValue(const std::string&) {
    refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}不能输入。", {fieldText(*this)}));
}

std::string Control::valueText() const { return captionText(); }

// The verbs common to all controls. Derived controls pass this table as the parent of their own,
// and the last function of an entry, where given, decides whether the verb applies to a control.
const ScriptVerbs& Control::scriptVerbs() const {
    static const ScriptVerbs verbs({
        verbFor<Control>("click", "", "单击它（按下按钮、勾选复选框、选中选项）",
                         [](Control& c, VerbArgs) { c.userClick(); }),
        verbFor<Control>("dblclick", "", "双击它", [](Control& c, VerbArgs) { c.userDblClick(); }),
        ScriptVerb{"focus", "", "把焦点移到它上面（失去焦点的控件可能拒绝）",
                   [](Control& c, VerbArgs) { c.setFocus(); }, [](const Control& c) { return c.canTakeFocus(); }},
        ScriptVerb{"selecttext", "<from> <to>", "用鼠标选中它的文字（字符位置从 0 数起；两者相同: 光标放在那里）",
                   [](Control& c, VerbArgs a) { c.userSelectText(verbNumber(a[0], "位置"), verbNumber(a[1], "位置")); },
                   [](const Control& c) { return c.takesText(); }},
        ScriptVerb{"rightclick", "", "用右键单击它（焦点移到它上面，不单击），再显示编辑菜单",
                   [](Control& c, VerbArgs) { c.userRightClick(); },
                   [](const Control& c) { return c.offersEditMenu(); }},
        ScriptVerb{"menu", "<item>", "在它的右键菜单中选一项：剪切、复制、粘贴、删除、全选",
                   [](Control& c, VerbArgs a) {
                       const auto command = editCommandNamed(a[0]);
                       if (!command) throw ScriptFailure(uiText("右键菜单中没有“{}”这一项", {a[0]}));
                       // The focus is moved first, as a real right click would do, because the
                       // check in userEditCommand depends on the text being edited at that moment.
                       if (c.canTakeFocus() && !c.hasFocus()) c.userRightClick();
                       c.userEditCommand(*command);
                   },
                   [](const Control& c) { return c.offersEditMenu(); }},
    });
    return verbs;
}

std::string Control::windowText() const { return captionText(); }

std::string Control::readProperty(const std::string& property) {
    // A list's items at once, numbered from 0 as `pick` takes them.
    if (automation::iequals(property, "List"))
        if (const auto items = listItems(); !items.empty() || hasMember("ListCount")) {
            std::string list;
            // Items "a" and "b" are written as "0) a  1) b", with two blanks between entries.
            for (size_t i = 0; i < items.size(); ++i) list += (i ? "  " : "") + std::to_string(i) + ") " + items[i];
            return list;
        }
    return get(property).toString();
}

// Late binding.

const ClassInfo& Control::commonMembers() {
    static const ClassInfo info = [] {
        ClassInfo i("Control");
        ClassBuilder<Control> c(i);
        c.property("Name", &Control::name);
        c.raw("Index", 0, 0, [](Control& s, std::span<Variant>) {
            // A control outside a control array has no index to return, so reading it raises error
            // 343.
            if (s.index() < 0) automation::raise(343, s.className(), "Object not an array");
            return Variant(static_cast<int16_t>(s.index()));
        });
        c.property("Enabled", &Control::enabled, &Control::setEnabled);
        c.property("Visible", &Control::visible, &Control::setVisible);
        c.property("Left", &Control::left, &Control::setLeft);
        c.property("Top", &Control::top, &Control::setTop);
        c.property("Width", &Control::width, &Control::setWidth);
        c.property("Height", &Control::height, &Control::setHeight);
        c.property("TabIndex", &Control::tabIndex, &Control::setTabIndex);
        c.property("TabStop", &Control::tabStop, &Control::setTabStop);
        c.property("CausesValidation", &Control::causesValidation, &Control::setCausesValidation);
        c.property("Tag", &Control::tag, &Control::setTag);
        c.property("ToolTipText", &Control::toolTipText, &Control::setToolTipText);
        c.property("ForeColor", &Control::foreColor, &Control::setForeColor);
        c.property("BackColor", &Control::backColor, &Control::setBackColor);
        c.property("hWnd", &Control::hWnd);
        c.raw("Font", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.fontObject()); });
        c.raw("FontName", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.font().name); });
        c.raw("FontSize", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.font().size); });
        c.raw("FontBold", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.font().bold); });
        c.raw("FontItalic", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.font().italic); });
        c.raw("FontUnderline", 0, 0, [](Control& s, std::span<Variant>) { return Variant(s.font().underline); });
        // Adds an assignment function to a member that c.raw() has already registered for reading,
        // so the c.raw() call with that name must come first. The const_cast is possible because i
        // is still being built here and is not const.
        auto put = [&i](const char* name, std::function<void(Control&, const Variant&)> f) {
            auto& m = const_cast<ClassInfo::Member&>(*i.member(i.idOfName(name)));
            m.let = [f](automation::Object& o, std::span<Variant>, const Variant& v) {
                f(static_cast<Control&>(o), v);
            };
        };
        {
            auto& m = const_cast<ClassInfo::Member&>(*i.member(i.idOfName("Font")));
            // Font is assigned as an object and so uses set, not let. Nothing, or an object of
            // another class, fails the cast and raises TypeMismatch before the present font is
            // touched.
            m.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
                auto f = std::dynamic_pointer_cast<StdFont>(v.toObject());
                if (!f) automation::raise(automation::err::TypeMismatch);
                static_cast<Control&>(o).setFontObject(f);
            };
        }
        put("FontName", [](Control& s, const Variant& v) { s.font().name = v.toString(); });
        put("FontSize", [](Control& s, const Variant& v) { s.font().size = v.toDouble(); });
        put("FontBold", [](Control& s, const Variant& v) { s.font().bold = v.toBool(); });
        put("FontItalic", [](Control& s, const Variant& v) { s.font().italic = v.toBool(); });
        put("FontUnderline", [](Control& s, const Variant& v) { s.font().underline = v.toBool(); });
        // A control placed directly on the form reports the form as its container; the form itself
        // has none and gives Nothing.
        c.raw("Container", 0, 0, [](Control& s, std::span<Variant>) {
            if (s.container()) return Variant(s.container()->shared_from_this());
            if (s.form() && s.form() != &s) return Variant(s.form()->shared_from_this());
            return Variant::nothing();
        });
        c.raw("Parent", 0, 0, [](Control& s, std::span<Variant>) {
            if (s.form()) return Variant(s.form()->shared_from_this());
            return Variant::nothing();
        });
        c.raw("SetFocus", 0, 0, [](Control& s, std::span<Variant>) {
            s.setFocus();
            return Variant();
        });
        c.raw("Move", 1, 4, [](Control& s, std::span<Variant> a) {
            // An argument left out, at the end or in the middle, falls back to the present value,
            // so Move 100 changes just the left edge.
            auto arg = [&](size_t k, int fallback) {
                return k < a.size() && !a[k].isMissing() ? a[k].toLong() : fallback;
            };
            s.move(arg(0, s.left()), arg(1, s.top()), arg(2, s.width()), arg(3, s.height()));
            return Variant();
        });
        c.property("Align", &Control::align, &Control::setAlign);
        // Refresh and ZOrder are accepted so that scripts calling them keep running, but they do
        // nothing.
        c.raw("Refresh", 0, 0, [](Control&, std::span<Variant>) { return Variant(); });
        c.raw("ZOrder", 0, 1, [](Control&, std::span<Variant>) { return Variant(); });
        // Look-only settings: accepted and kept, without effect on behaviour.
        for (const char* name : {"Appearance", "BorderStyle", "MousePointer", "HelpContextID", "WhatsThisHelpID",
                                 "OLEDropMode", "DragMode", "RightToLeft"}) {
            std::string key = name;
            c.raw(name, 0, 0, [key](Control& s, std::span<Variant>) {
                // Reading a setting that was not assigned gives 0. Reader and writer use the same
                // lower-case key, and key is captured by value because the functions outlive this
                // loop.
                auto it = s.looks_.find(automation::asciiLowerCopy(key));
                return it == s.looks_.end() ? Variant(0) : it->second;
            });
            put(name, [key](Control& s, const Variant& v) { s.looks_[automation::asciiLowerCopy(key)] = v; });
        }
        return i;
    }();
    return info;
}

// The fallback for a control without members of its own; the others return a table that inherits
// this one.
const ClassInfo& Control::classInfo() const { return commonMembers(); }

}  // namespace ui
