/*
 * Keeps a list of items, a current index and a selected flag per item. Program code reaches it
 * through the members in classInfo, while simulated user actions come in through the script verbs
 * and the key handler. Both routes end in setListIndex and setSelected, which raise Click and
 * ItemCheck. The current index is -1 when there is none, and adding or removing items shifts it so
 * that it stays on the same item.
 */
#include "ui/ListBox.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Texts.h"

namespace ui {

ListBox::ListBox() : Control("ListBox") {}

void ListBox::addItem(const std::string& item, std::optional<int> index) {
    // The position returned by add is the one used from here on, not the requested index; -1 is
    // passed when the caller gave none.
    int at = items_.add(item, index.value_or(-1));
    newIndex_ = at;
    // With item 2 current, an insertion at 1 moves it to 3, so the index follows.
    if (listIndex_ >= at) ++listIndex_;
}

void ListBox::removeItem(int index) {
    items_.remove(index);
    // Removing the current item leaves none current, and removing an earlier one moves the index
    // down: 4 becomes 3. Neither raises Click.
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
}

void ListBox::setListIndex(int v) {
    // -1 is accepted and clears the choice; in an empty list it is the only valid value.
    if (v < -1 || v >= items_.count()) automation::raise(380, className(), "Invalid property value");
    bool changed = v != listIndex_;
    listIndex_ = v;
    // In a plain single-choice list the flags mirror the index, so at most one is set. In the
    // other modes they are independent and are left alone.
    if (multiSelect_ == 0 && style_ == 0)
        for (int i = 0; i < items_.count(); ++i) items_.setSelected(i, i == v);
    // Raised last, so a handler sees the new index and flags. Setting the same index again raises
    // nothing.
    if (changed) raise("Click");
}

void ListBox::setSelected(int index, bool v) {
    if (multiSelect_ == 0 && style_ == 0) {
        // Selecting here means making the item current, with its Click. Deselecting affects only
        // the current item and raises no event.
        if (v) setListIndex(index);
        else if (index == listIndex_) listIndex_ = -1, items_.setSelected(index, false);
        return;
    }
    bool was = items_.selected(index);
    items_.setSelected(index, v);
    if (style_ == 1 && was != v) raiseValues("ItemCheck", static_cast<int16_t>(index));
}

int ListBox::selCount() const {
    int n = 0;
    for (const auto& i : items_.items()) n += i.selected ? 1 : 0;
    return n;
}

void ListBox::userSetValue(const std::string& value) {
    if (!hasFocus() && !setFocus()) return;
    int i = -1;
    // Text is tried before number: in a list of "2", "5", "7", the value "2" picks index 0, not 2.
    // The first of several equal texts wins.
    for (int k = 0; k < items_.count(); ++k)
        if (items_.text(k) == value) {
            i = k;
            break;
        }
    if (i < 0) {
        auto n = automation::parseNumber(value);
        if (n && *n >= 0 && *n < items_.count()) i = static_cast<int>(*n);
    }
    if (i < 0)
        refuseAction(*this, 5, uiText("{}中没有“{}”这一项。它有: {}", {fieldText(*this), value, [&] {
                                                                           std::vector<std::string> texts;
                                                                           for (const auto& item : items_.items())
                                                                               texts.push_back(item.text);
                                                                           return offeredItems(texts);
                                                                       }()}));
    // Picking an item that is not current selects it; picking the current one again toggles it.
    // This must run before setListIndex, which overwrites the index being compared.
    if (multiSelect_ != 0) items_.setSelected(i, !items_.selected(i) || listIndex_ != i);
    setListIndex(i);
}

void ListBox::userCheck(int index) {
    if (!hasFocus() && !setFocus()) return;
    // The flag changes before the index, so in a check-style list ItemCheck comes before Click.
    setSelected(index, !items_.selected(index));
    if (listIndex_ != index) setListIndex(index);
}

void ListBox::defaultKeyDown(int& keyCode, int) {
    // Down starts from -1 by going to item 0, while Up does nothing there. Both stop at the ends
    // of the list, without wrapping.
    if (keyCode == key::Down && listIndex_ + 1 < items_.count()) setListIndex(listIndex_ + 1);
    else if (keyCode == key::Up && listIndex_ > 0) setListIndex(listIndex_ - 1);
    else if (keyCode == key::Space && style_ == 1 && listIndex_ >= 0)
        setSelected(listIndex_, !items_.selected(listIndex_));
}

const automation::ClassInfo& ListBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ListBox");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ListBox> c(i);
        c.property("Text", &ListBox::text).asDefault();
        c.method("AddItem", &ListBox::addItem);
        c.method("RemoveItem", &ListBox::removeItem);
        c.method("Clear", &ListBox::clear);
        c.property("ListCount", &ListBox::listCount);
        c.property("List", &ListBox::list, &ListBox::setList);
        c.property("ItemData", &ListBox::itemData, &ListBox::setItemData);
        c.property("ListIndex", &ListBox::listIndex, &ListBox::setListIndex);
        c.property("NewIndex", &ListBox::newIndex);
        c.property("Selected", &ListBox::selected, &ListBox::setSelected);
        c.property("SelCount", &ListBox::selCount);
        c.property("MultiSelect", &ListBox::multiSelect, &ListBox::setMultiSelect);
        c.property("Style", &ListBox::style, &ListBox::setStyle);
        c.property("Sorted", &ListBox::sorted, &ListBox::setSorted);
        c.property("TopIndex", &ListBox::topIndex, &ListBox::setTopIndex);
        return i;
    }();
    return info;
}

const ScriptVerbs& ListBox::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<ListBox>("pick", "<item>", "按文字或从 0 数起的序号选一项",
                             [](ListBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<ListBox>("set", "<item>", "同 pick", [](ListBox& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<ListBox>("check", "<number>", "勾选或取消勾选这个序号（从 0 数起）的项",
                             [](ListBox& c, VerbArgs a) { c.userCheck(verbNumber(a[0], "项的序号")); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

std::vector<std::string> ListBox::listItems() const {
    std::vector<std::string> texts;
    for (const auto& item : items_.items()) texts.push_back(item.text);
    return texts;
}

}  // namespace ui
