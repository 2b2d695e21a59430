/*
 * Implements a combo box that keeps a list of items, the chosen index and an edit buffer in step.
 * Style 2 is a fixed list whose text must match an item; the other styles also accept typed text.
 * Choosing goes through setListIndex, which updates the text before raising Click, while typing
 * goes through textEdited, which raises Change and then looks for the item the new text equals.
 * addItem and removeItem shift listIndex_ to stay on the same item and raise no event.
 */
#include "ui/ComboBox.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Texts.h"

namespace ui {

ComboBox::ComboBox() : Control("ComboBox") {}

void ComboBox::setText(const std::string& v) {
    if (style_ == 2) {
        int i = -1;
        // The loop has no break, so of several equal texts the last is chosen. Empty text that
        // matches no item leaves -1, which clears the choice.
        for (int k = 0; k < items_.count(); ++k)
            if (items_.text(k) == v) i = k;
        if (i < 0 && !v.empty()) automation::raise(383, className(), "'Text' property is read-only");
        setListIndex(i);
        return;
    }
    if (v == edit_.text()) return;
    edit_.setText(v);
    raise("Change");
}

void ComboBox::addItem(const std::string& item, std::optional<int> index) {
    int at = items_.add(item, index.value_or(-1));
    newIndex_ = at;
    // An item inserted at or before the chosen one pushes it down: with index 2 chosen, inserting
    // at 1 makes it 3.
    if (listIndex_ >= at) ++listIndex_;
}

void ComboBox::removeItem(int index) {
    items_.remove(index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        // In the other styles the text stays in the box as typed text with no item chosen.
        if (style_ == 2) edit_.setText("");
    } else if (listIndex_ > index) {
        --listIndex_;
    }
}

void ComboBox::clear() {
    items_.clear();
    listIndex_ = -1;
    edit_.setText("");
}

void ComboBox::setListIndex(int v) {
    if (v < -1 || v >= items_.count()) automation::raise(380, className(), "Invalid property value");
    // Compared before the store, so that Click can be raised last, when index and text already
    // agree.
    bool changed = v != listIndex_;
    listIndex_ = v;
    // With -1 a fixed list shows nothing, while the other styles keep what was typed.
    edit_.setText(v >= 0 ? items_.text(v) : (style_ == 2 ? std::string() : edit_.text()));
    if (changed) raise("Click");
}

void ComboBox::userSetValue(const std::string& value) {
    if (locked_) refuseAction(*this, 5, uiText("{}只能看，不能改。", {fieldText(*this)}));
    if (!hasFocus() && !setFocus()) return;
    int i = -1;
    for (int k = 0; k < items_.count(); ++k)
        if (items_.text(k) == value) {
            i = k;
            break;
        }
    if (i < 0 && !value.empty()) {
        auto n = automation::parseNumber(value);
        // A fixed list also takes a position counted from 0, but an item's text was matched first.
        // With three items, 2 picks the last one, while 3 and 1.5 stay unmatched.
        if (style_ == 2 && n && *n >= 0 && *n < items_.count() && *n == static_cast<int>(*n)) i = static_cast<int>(*n);
    }
    if (i >= 0) {
        setListIndex(i);
        return;
    }
    if (style_ == 2)
        refuseAction(*this, 5, uiText("{}中没有“{}”这一项。它有: {}", {fieldText(*this), value, [&] {
                                                                           std::vector<std::string> texts;
                                                                           for (const auto& item : items_.items())
                                                                               texts.push_back(item.text);
                                                                           return offeredItems(texts);
                                                                       }()}));
    std::string before = edit_.text();
    // The whole text is replaced before textEdited compares old with new, so the change raises one
    // Change event, not one for each character.
    edit_.selectAll();
    edit_.replaceSelection(value);
    textEdited(before);
}

void ComboBox::insertText(const std::string& t) {
    if (style_ == 2 || locked_) return;
    std::string before = edit_.text();
    edit_.typeText(t);
    textEdited(before);
}

void ComboBox::textEdited(const std::string& before) {
    // A key that moved the caret but left the text alone raises nothing.
    if (edit_.text() == before) return;
    raise("Change");
    // The item chosen is the one the box shows: text typed over a choice
    // chooses the item it now equals, or none, so that no code reads one
    // item while the clerk sees another.
    int shown = -1;
    for (int k = 0; k < items_.count() && shown < 0; ++k)
        if (items_.text(k) == edit_.text()) shown = k;
    if (shown == listIndex_) return;
    listIndex_ = shown;
    raise("Click");
}

std::string ComboBox::valueText() const { return edit_.text(); }

std::vector<std::string> ComboBox::listItems() const {
    std::vector<std::string> texts;
    for (const auto& item : items_.items()) texts.push_back(item.text);
    return texts;
}

void ComboBox::defaultKeyDown(int& keyCode, int shift) {
    // From no choice (-1) Down goes to item 0. When the list has no further item that way, the key
    // falls through to the edit buffer, if the style allows typing.
    if (keyCode == key::Down && listIndex_ + 1 < items_.count()) {
        setListIndex(listIndex_ + 1);
    } else if (keyCode == key::Up && listIndex_ > 0) {
        setListIndex(listIndex_ - 1);
    } else if (style_ != 2 && !locked_) {
        std::string before = edit_.text();
        edit_.keyDown(keyCode, shift);
        textEdited(before);
    }
}

void ComboBox::defaultKeyPress(int& ascii) {
    if (locked_) return;
    if (style_ == 2) {
        // A letter chooses the next item starting with it.
        if (ascii < 32) return;
        char c = static_cast<char>(ascii);
        // Starts after the current item and wraps round, ending with the current one: with 5 items
        // and index 3 the order is 4, 0, 1, 2, 3. From -1 it starts at 0. An empty list never
        // enters the loop, so the modulo cannot divide by zero.
        for (int k = 1; k <= items_.count(); ++k) {
            int i = (listIndex_ + k) % items_.count();
            const auto& t = items_.text(i);
            if (!t.empty() && automation::asciiLower(t[0]) == automation::asciiLower(c)) {
                setListIndex(i);
                return;
            }
        }
        return;
    }
    std::string before = edit_.text();
    edit_.typeChar(ascii);
    textEdited(before);
}

const automation::ClassInfo& ComboBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ComboBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ComboBox> c(i);
        c.property("Text", &ComboBox::text, &ComboBox::setText).asDefault();
        c.property("Style", &ComboBox::style, &ComboBox::setStyle);
        c.method("AddItem", &ComboBox::addItem);
        c.method("RemoveItem", &ComboBox::removeItem);
        c.method("Clear", &ComboBox::clear);
        c.property("ListCount", &ComboBox::listCount);
        c.property("List", &ComboBox::list, &ComboBox::setList);
        c.property("ItemData", &ComboBox::itemData, &ComboBox::setItemData);
        c.property("ListIndex", &ComboBox::listIndex, &ComboBox::setListIndex);
        c.property("NewIndex", &ComboBox::newIndex);
        c.property("Sorted", &ComboBox::sorted, &ComboBox::setSorted);
        c.property("Locked", &ComboBox::locked, &ComboBox::setLocked);
        return i;
    }();
    return info;
}

const ScriptVerbs& ComboBox::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<ComboBox>("pick", "<item>", "按文字选一项（固定的列表也可用从 0 数起的序号）",
                              [](ComboBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<ComboBox>("set", "<text>", "选一项；可以输入任意文字的框也可输入文字",
                              [](ComboBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
