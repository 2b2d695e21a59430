/*
 * Publishes a sub-item's properties to automation through one table, built on the first call and
 * shared by every instance.
 */
#include "ui/ListSubItem.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& ListSubItem::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ListSubItem>("ListSubItem", [](auto& c) {
        // The default member, used when a script names the sub-item without a property.
        c.property("Text", &ListSubItem::getText, &ListSubItem::setText).asDefault();
        c.property("Key", &ListSubItem::getKey, &ListSubItem::setKey);
        c.property("Tag", &ListSubItem::getTag, &ListSubItem::setTag);
        c.property("ForeColor", &ListSubItem::getForeColor, &ListSubItem::setForeColor);
        c.property("Bold", &ListSubItem::getBold, &ListSubItem::setBold);
        c.property("Index", &ListSubItem::getIndex);
    });
    return info;
}

}  // namespace ui
