/*
 * Implements a list view row with sub-items numbered from 1 that come into being on demand.
 * Reading a sub-item's text creates nothing, while writing it or asking for the object does.
 * Selection and index go through the owning list when there is one.
 */
#include "ui/ListItem.h"

#include "automation/ClassInfo.h"
#include "ui/ListView.h"
#include "ui/Types.h"

namespace ui {

std::string ListItem::subItem(int i) const {
    if (i < 1) automation::raise(uierr::InvalidPropertyValue, "ListItem", "Invalid property value");
    size_t k = static_cast<size_t>(i - 1);
    // A number past the end and a slot not yet filled both read as empty text.
    return k < subItems_.size() && subItems_[k] ? subItems_[k]->text : std::string();
}

void ListItem::setSubItem(int i, const std::string& v) { listSubItem(i).text = v; }

ListSubItem& ListItem::listSubItem(int i) {
    if (i < 1) automation::raise(uierr::InvalidPropertyValue, "ListItem", "Invalid property value");
    size_t k = static_cast<size_t>(i - 1);
    // Growing can leave null gaps: asking for sub-item 3 of an empty row makes three slots and
    // fills only the last. Code that walks subItems_ must therefore test each pointer.
    if (subItems_.size() <= k) subItems_.resize(k + 1);
    if (!subItems_[k]) {
        subItems_[k] = std::make_shared<ListSubItem>();
        subItems_[k]->index = i;
        // The row's colour is copied once, at creation; this function does not update it on later
        // calls.
        subItems_[k]->foreColor = foreColor_;
    }
    return *subItems_[k];
}

void ListItem::setSelected(bool v) {
    // With an owner, the change is handed over and selected_ is not written here; only a row
    // without one sets its own flag directly.
    if (owner_) owner_->itemSelectionChanged(*this, v);
    else selected_ = v;
}

int ListItem::index() const { return owner_ ? owner_->indexOf(this) : 0; }

const automation::ClassInfo& ListItem::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ListItem");
        automation::ClassBuilder<ListItem> c(i);
        c.property("Text", &ListItem::text, &ListItem::setText).asDefault();
        c.property("Key", &ListItem::key);
        c.property("SubItems", &ListItem::subItem, &ListItem::setSubItem);
        c.raw("ListSubItems", 1, 1, [](ListItem& s, std::span<automation::Variant> a) {
            // Creates the sub-item if needed and returns a shared pointer, so a caller can hold it
            // independently of the row. This works because listSubItem allocates it with
            // make_shared.
            return automation::Variant(s.listSubItem(a[0].toLong()).shared_from_this());
        });
        c.property("ForeColor", &ListItem::foreColor, &ListItem::setForeColor);
        c.property("Bold", &ListItem::bold, &ListItem::setBold);
        c.property("Checked", &ListItem::checked, &ListItem::setChecked);
        c.property("Selected", &ListItem::selected, &ListItem::setSelected);
        c.property("Tag", &ListItem::tag, &ListItem::setTag);
        c.property("Icon", &ListItem::icon, &ListItem::setIcon);
        c.property("SmallIcon", &ListItem::smallIcon, &ListItem::setSmallIcon);
        c.property("Index", &ListItem::index);
        c.method("EnsureVisible", &ListItem::ensureVisible);
        return i;
    }();
    return info;
}

}  // namespace ui
