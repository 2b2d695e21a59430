/*
 * An input control that holds text, an amount, a number, a date or a list entry in an edit buffer,
 * with kind_ deciding which keys and which finished entries it takes. What a person enters changes
 * edit_ and then goes through edited, which raises Change and Notify; an assignment through
 * setText raises Change alone. When the focus arrives, windowProc saves the text in textBefore_,
 * and inputAccepted later puts that text back if the entry is refused.
 */
#include "ui/InputTool.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/InputRefusal.h"
#include "ui/PopupWindow.h"
#include "ui/TextMetrics.h"
#include "ui/Texts.h"
#include "vb/Format.h"
#include "vb/ScaledDecimal.h"
#include "vb/Utf8.h"

namespace ui {

InputTool::InputTool() : Control("InputTool") {}

// A set caption width wins; otherwise the caption is measured without its access key marks and 6
// pixels are added, so 40 pixels of text give 46 times TwipsPerPixel. Both results are capped at
// the control's width.
int InputTool::editFieldLeft() const {
    if (captionWidth_ || caption_.empty()) return std::min(captionWidth_, width());
    return std::min(width(), (drawingTextExtent(&font(), withoutAccessKeys(caption_)).width + 6) * TwipsPerPixel);
}

void InputTool::setText(const std::string& v) {
    if (v == edit_.text()) return;
    edit_.setText(v);
    raise("Change");
}

// The caller must copy the text before it touches the buffer and pass that copy here. Keys that
// leave the text as it was, such as a caret move, then raise no event.
void InputTool::edited(const std::string& before) {
    if (edit_.text() == before) return;
    raise("Change");
    raise("Notify");
}

// Text that cannot be read as a date gives Null, not an error.
Variant InputTool::dateValue() const {
    auto d = automation::parseDate(edit_.text());
    return d ? Variant(*d) : Variant::null();
}

void InputTool::setDateValue(const Variant& v) {
    if (v.isEmptyOrNull()) {
        setText("");
        return;
    }
    setText(vb::Format(Variant(v.toDate()), "yyyy-mm-dd"));
}

namespace {

// A list item as the box shows it: the part before the bar that starts its
// code ("正常    |0" shows "正常").
std::string shownItem(const std::string& t) {
    const size_t bar = t.find('|');
    if (bar == std::string::npos) return t;
    // The search runs back from the character before the bar, so the padding spaces drop out. An
    // item with nothing but spaces before its bar, or with the bar first, shows as empty.
    const size_t end = t.find_last_not_of(' ', bar == 0 ? 0 : bar - 1);
    return bar == 0 || end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

}  // namespace

std::string InputTool::shownText() const { return kind_ == ListKind ? shownItem(edit_.text()) : edit_.text(); }

void InputTool::setRange(std::optional<double> min, std::optional<double> max) {
    min_ = min;
    max_ = max;
}

// False comes back just when an entry is refused and tell is set. Without tell the old text is
// restored silently and the answer is true. Text and list kinds are not checked, and blank text or
// text unchanged since the focus arrived passes, so a value that was already there does not hold
// the person in the field.
bool InputTool::inputAccepted(bool tell) {
    if (kind_ != AmountKind && kind_ != NumberKind && kind_ != DateKind) return true;
    const std::string typed = edit_.text();
    if (typed.find_first_not_of(' ') == std::string::npos || typed == textBefore_) return true;
    if (kind_ == DateKind) {
        // A date box holds a day of the calendar, or nothing.
        if (automation::parseDate(typed)) return true;
        // The old text goes back before the message is shown. typed is a copy of the entry, so the
        // message can still quote it.
        setText(textBefore_);
        if (!tell) return true;
        refuseNotADate(*this, typed);
        edit_.selectAll();
        return false;
    }
    const auto n = typedNumber(typed);
    // Both tests count as passed when no number was read, which leaves !n as the reason given
    // below. The whole-number rule applies to NumberKind alone: 2.5 is accepted as an amount and
    // refused as a number.
    const bool whole = !n || kind_ != NumberKind || *n == std::floor(*n);
    const bool inRange = !n || ((!min_ || *n >= *min_) && (!max_ || *n <= *max_));
    if (n && whole && inRange) {
        showAsFormatted(typed);
        return true;
    }
    setText(textBefore_);
    if (!tell) return true;
    if (!n) tellRefusal(notAPlainNumberText(fieldName(), typed, min_, max_));
    else if (!whole) refuseNotWhole(*this, typed);
    else refuseOutOfRange(*this, min_, max_);
    // The restored text is selected so that the next typing replaces it.
    edit_.selectAll();
    return false;
}

void InputTool::showAsFormatted(const std::string& typed) {
    // An amount shows the decimals of its format ("0.00"), rounded on the
    // digits typed, halves away from zero: what is shown is what is saved.
    const size_t point = format_.find('.');
    if (kind_ != AmountKind || point == std::string::npos) return;
    // The end is the first character after the point that is neither 0 nor #, or the end of the
    // format. For "0.00" the point is at 1 and the end at 4, which gives 2 decimals.
    const size_t end = std::min(format_.find_first_not_of("0#", point + 1), format_.size());
    const int decimals = static_cast<int>(end - point - 1);
    // Text with no more decimals than the format is left as typed, so "1.5" is not padded to
    // "1.50". With two decimals, "1.005" has three places and becomes "1.01".
    if (vb::decimalPlaces(typed).value_or(0) <= decimals) return;
    if (auto units = vb::scaledDecimal(typed, decimals)) setText(vb::scaledDecimalText(*units, decimals));
}

// A missing index is passed as -1, which lets ItemList::add choose the place.
void InputTool::addItem(const std::string& item, std::optional<int> index) { items_.add(item, index.value_or(-1)); }

void InputTool::clearList() {
    items_.clear();
    listIndex_ = -1;
}

// The box takes the whole item, code included; shownText cuts the code off for display. An index
// of -1 clears the text. Change is raised only if the text really differs, because the assignment
// goes through setText.
void InputTool::setListIndex(int v) {
    if (v < -1 || v >= items_.count())
        automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    listIndex_ = v;
    setText(v >= 0 ? items_.text(v) : std::string());
}

// Codes below 32 are control keys and pass for each kind, so that Backspace still reaches the
// buffer. A list box takes no typed characters, since its text changes by picking an item.
bool InputTool::accepts(int ascii) const {
    if (ascii < 32) return true;
    switch (kind_) {
        case AmountKind: return std::isdigit(ascii) || ascii == '.' || ascii == '-';
        case NumberKind: return std::isdigit(ascii) || ascii == '-';
        case DateKind: return std::isdigit(ascii) || ascii == '-' || ascii == '/' || ascii == '.';
        case ListKind: return false;
        default: return true;
    }
}

// Enters a value the way a person would, so the control must get the focus first, and nothing
// changes when setFocus fails. A list box picks an item; the other kinds replace their whole text.
void InputTool::userSetValue(const std::string& value) {
    if (locked_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}只能看，不能改。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    if (kind_ == ListKind) {
        // An item is picked by the text shown of it, or by its whole text.
        for (int i = 0; i < items_.count(); ++i)
            if (items_.text(i) == value) return setListIndex(i);
        for (int i = 0; i < items_.count(); ++i)
            if (shownItem(items_.text(i)) == value) return setListIndex(i);
        // A number is read as a zero-based index after both text searches have failed, so an item
        // whose text is "2" wins over the item at index 2. An index of -1 clears the choice.
        auto n = automation::parseNumber(value);
        if (n && *n >= -1 && *n < items_.count()) return setListIndex(static_cast<int>(*n));
        std::vector<std::string> offered;
        for (int i = 0; i < items_.count(); ++i) offered.push_back(shownItem(items_.text(i)));
        refuseAction(*this, uierr::InvalidProcedureCall,
                     uiText("{}中没有“{}”这一项。它有: {}", {fieldText(*this), value, offeredItems(offered)}));
    }
    std::string before = edit_.text();
    // With everything selected, the replacement below takes the place of the whole old text.
    edit_.selectAll();
    if (refusedAsTooLong(value)) return;
    if (!watched() || value.empty()) {
        edit_.replaceSelection(value);
        edited(before);
        return;
    }
    // A box whose window something watches (a name list that follows the
    // typing) takes the text as pasted, then its last character as a typed
    // key, so that the list sees the text as entered and offers what it
    // names; where that is the very entry typed, the entry is chosen, as a
    // person does with a double click on it.
    std::string_view text = value;
    size_t last = 0;
    // Leaves last at the first byte of the final character. For "a中" in UTF-8, at moves from 0 to
    // 1 to 4, so last is 1 and the text is split there without cutting a character.
    for (size_t at = 0; at < text.size();) {
        last = at;
        vb::utf8::decode(text, at);
    }
    edit_.replaceSelection(text.substr(0, last));
    edited(before);
    size_t at = last;
    dispatchMessage({hWnd(), wm::Char, static_cast<int64_t>(vb::utf8::decode(text, at)), 0});
    const auto popups = PopupWindow::shownPopups();
    if (popups.empty()) return;
    PopupWindow& list = *popups.back();
    const auto& view = list.view();
    // The popup's selected row counts from 0, with a negative value for none, while
    // userDblClickRow is given that row plus one. A popup whose selected first cell differs from
    // the value is left open and nothing is chosen.
    if (view.selected < 0 || view.rows[static_cast<size_t>(view.selected)].empty()) return;
    if (view.rows[static_cast<size_t>(view.selected)].front() != value) return;
    list.userDblClickRow(view.selected + 1);
}

bool InputTool::refusedAsTooLong(std::string_view insert) { return refusedByLimit(edit_, insert, fieldName()); }

// Pasted text is taken by an unlocked TextKind box and by no other kind, because the text does not
// pass the per-key test in accepts.
void InputTool::insertText(const std::string& t) {
    if (locked_ || kind_ != TextKind || refusedAsTooLong(t)) return;
    std::string before = edit_.text();
    edit_.typeText(t);
    edited(before);
}

void InputTool::userDblClick() {
    if (!hasFocus() && !setFocus()) return;
    raise("DblClick");
    raise("LookUp");
}

void InputTool::userClickButton() {
    if (!popButton_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("{}没有查找按钮。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    raise("ButtonClick");
}

// The focus message is noted here and still goes on to Control::windowProc. The text has to be
// saved at this moment, before any key can change it, since inputAccepted falls back to it.
int64_t InputTool::windowProc(WindowMessage& m) {
    if (m.msg == wm::SetFocus) {
        textBefore_ = edit_.text();
        if (initSelectAll_) edit_.selectAll();
    }
    if (m.msg == wm::EmGetSel) return edit_.getSelMessage();
    if (m.msg == wm::EmSetSel) {
        edit_.setSelMessage(m.wParam, m.lParam);
        return 0;
    }
    if (m.msg == wm::EmReplaceSel) {
        // lParam carries the address of a std::string, not of a character array, and a sender must
        // keep that string alive during the call. A null address changes nothing.
        if (const auto* text = reinterpret_cast<const std::string*>(m.lParam)) {
            std::string before = edit_.text();
            edit_.replaceSelection(*text, false);
            edited(before);
        }
        return 0;
    }
    return Control::windowProc(m);
}

void InputTool::defaultKeyDown(int& keyCode, int shift) {
    // The arrow keys step through the list and stop at either end. From -1, Down picks item 0;
    // from item 0, Up does nothing.
    if (kind_ == ListKind) {
        if (keyCode == key::Down && listIndex_ + 1 < items_.count()) setListIndex(listIndex_ + 1);
        if (keyCode == key::Up && listIndex_ > 0) setListIndex(listIndex_ - 1);
        return;
    }
    // In a locked box Delete is dropped, while keys such as the arrows still reach the buffer.
    if (locked_ && keyCode == key::Delete) return;
    std::string before = edit_.text();
    edit_.keyDown(keyCode, shift);
    edited(before);
}

void InputTool::defaultKeyPress(int& ascii) {
    if (locked_ || !accepts(ascii)) return;
    const char c = static_cast<char>(ascii);
    // Codes from 32 to 126 take one byte in UTF-8, so the single char c can stand for the whole
    // insertion in the length check.
    if (ascii >= 32 && ascii <= 126 && refusedAsTooLong(std::string_view(&c, 1))) return;
    std::string before = edit_.text();
    edit_.typeChar(ascii);
    edited(before);
}

// Maps the numbers of members to the names registered in classInfo, so that callByNumber can go
// through invokeByName. An unknown number gives an empty string, which callByNumber turns into an
// error.
std::string InputTool::memberOfNumber(int number) {
    static const std::map<int, std::string> names = {
        {1, "AddItem"}, {8, "InputKind"}, {13, "ListIndex"},  {17, "MinDate"},  {18, "MaxLength"}, {19, "DateValue"},
        {23, "Text"},   {47, "ItemID"},   {48, "ItemNumber"}, {49, "ItemName"}, {50, "SubHWnd"},   {56, "DisplayStyle"},
    };
    auto it = names.find(number);
    return it == names.end() ? std::string() : it->second;
}

Variant InputTool::callByNumber(int number, automation::CallType type, std::span<Variant> args) {
    std::string name = memberOfNumber(number);
    if (name.empty())
        automation::raise(automation::err::MemberNotSupported, className(),
                          "No member number " + std::to_string(number));
    return invokeByName(name, type, args);
}

const automation::ClassInfo& InputTool::classInfo() const {
    // Built on the first call and then shared by all instances, so nothing in it may depend on one
    // control's state.
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("InputTool");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<InputTool> c(i);
        c.property("Text", &InputTool::text, &InputTool::setText).asDefault();
        c.property("Caption", &InputTool::caption, &InputTool::setCaption);
        c.property("InputKind", &InputTool::inputKind, &InputTool::setInputKind);
        c.property("ItemID", &InputTool::itemId, &InputTool::setItemId);
        c.property("ItemNumber", &InputTool::itemNumber, &InputTool::setItemNumber);
        c.property("ItemName", &InputTool::itemName, &InputTool::setItemName);
        c.property("PopButton", &InputTool::popButton, &InputTool::setPopButton);
        c.property("MaxLength", &InputTool::maxLength, &InputTool::setMaxLength);
        c.property("MaxLengthInBytes", &InputTool::maxLengthInBytes, &InputTool::setMaxLengthInBytes);
        c.property("Locked", &InputTool::locked, &InputTool::setLocked);
        c.property("InitSelectAll", &InputTool::initSelectAll, &InputTool::setInitSelectAll);
        c.property("FrameStyle", &InputTool::frameStyle, &InputTool::setFrameStyle);
        c.property("DisplayStyle", &InputTool::displayStyle, &InputTool::setDisplayStyle);
        c.property("Format", &InputTool::format, &InputTool::setFormat);
        c.property("SelStart", &InputTool::selStart, &InputTool::setSelStart);
        c.property("SelLength", &InputTool::selLength, &InputTool::setSelLength);
        c.property("DateValue", &InputTool::dateValue, &InputTool::setDateValue);
        c.property("MinDate", &InputTool::minDate, &InputTool::setMinDate);
        c.method("AddItem", &InputTool::addItem);
        c.method("Clear", &InputTool::clearList);
        c.property("ListCount", &InputTool::listCount);
        c.property("List", &InputTool::list);
        c.property("ListIndex", &InputTool::listIndex, &InputTool::setListIndex);
        c.property("SubHWnd", &InputTool::subHWnd);
        c.raw("TextFont", 0, 0, [](InputTool& s, std::span<Variant>) { return Variant(s.textFont()); });
        return i;
    }();
    return info;
}

const ScriptVerbs& InputTool::scriptVerbs() const {
    // "set" and "pick" both end in userSetValue, so each of them works on list boxes and on typed
    // ones.
    static const ScriptVerbs verbs(
        {
            verbFor<InputTool>("click", "button", "按下它的查找按钮（打开可选的列表）",
                               [](InputTool& c, VerbArgs) { c.userClickButton(); }),
            verbFor<InputTool>("set", "<text>", "替换它的文字，如同键入（列表、弹出的名称列表: 选中那一项）",
                               [](InputTool& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<InputTool>("pick", "<item>", "在它的列表中选一项",
                               [](InputTool& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

// Gives the items as a person sees them, without their codes; a box of another kind gives an empty
// vector.
std::vector<std::string> InputTool::listItems() const {
    std::vector<std::string> texts;
    if (kind_ == ListKind)
        for (int i = 0; i < items_.count(); ++i) texts.push_back(shownItem(items_.text(i)));
    return texts;
}

}  // namespace ui
