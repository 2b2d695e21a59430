/*
 * Holds the items of a list, each with a text, a number and a selected flag, counted from 0. The
 * accessors go through check, which raises an error for an index outside the list; add and remove
 * raise error 5 instead, and text also tolerates one step beyond either end.
 */
#include "ui/ItemList.h"

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "ui/Types.h"

namespace ui {

int ItemList::add(const std::string& text, int index) {
    if (index > count() || index < -1) automation::raise(5, "ItemList", "Invalid procedure call or argument");
    // An index given by the caller wins over sorting. The scan ignores ASCII case and goes past
    // equal texts, so adding "b" to "a", "B", "c" puts it at 2, after its duplicate.
    if (index < 0 && sorted_) {
        index = 0;
        while (index < count() &&
               automation::asciiLowerCopy(items_[static_cast<size_t>(index)].text) <= automation::asciiLowerCopy(text))
            ++index;
    }
    if (index < 0) index = count();
    items_.insert(items_.begin() + index, Item{text, 0, false});
    return index;
}

void ItemList::check(int index) const {
    if (index < 0 || index >= count())
        automation::raise(uierr::InvalidPropertyArrayIndex, "ItemList", "Invalid property array index");
}

void ItemList::remove(int index) {
    if (index < 0 || index >= count()) automation::raise(5, "ItemList", "Invalid procedure call or argument");
    items_.erase(items_.begin() + index);
}

const std::string& ItemList::text(int index) const {
    static const std::string empty;
    if (index == -1 || index == count()) return empty;  // VB answers "" just outside the list
    check(index);
    return items_[static_cast<size_t>(index)].text;
}

void ItemList::setText(int index, const std::string& t) {
    check(index);
    items_[static_cast<size_t>(index)].text = t;
}

int32_t ItemList::itemData(int index) const {
    check(index);
    return items_[static_cast<size_t>(index)].itemData;
}

void ItemList::setItemData(int index, int32_t v) {
    check(index);
    items_[static_cast<size_t>(index)].itemData = v;
}

bool ItemList::selected(int index) const {
    check(index);
    return items_[static_cast<size_t>(index)].selected;
}

void ItemList::setSelected(int index, bool v) {
    check(index);
    items_[static_cast<size_t>(index)].selected = v;
}

// An exact match anywhere wins over an earlier partial one. After that, the first item that starts
// with the text in any ASCII case is taken: "ab" finds "Abc".
int ItemList::find(const std::string& text) const {
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].text == text) return i;
    std::string lower = automation::asciiLowerCopy(text);
    for (int i = 0; i < count(); ++i)
        if (automation::asciiLowerCopy(items_[static_cast<size_t>(i)].text).rfind(lower, 0) == 0) return i;
    return -1;
}

}  // namespace ui
