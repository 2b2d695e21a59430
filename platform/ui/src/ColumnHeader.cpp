/*
 * Registers the late-bound members of a column header in a table built once, on the first call,
 * and shared by all instances. Text is the default member, while Index and SubItemIndex are
 * registered without a setter and so are read-only to scripts.
 */
#include "ui/ColumnHeader.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& ColumnHeader::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ColumnHeader>("ColumnHeader", [](auto& c) {
        c.property("Text", &ColumnHeader::getText, &ColumnHeader::setText).asDefault();
        c.property("Key", &ColumnHeader::getKey, &ColumnHeader::setKey);
        c.property("Tag", &ColumnHeader::getTag, &ColumnHeader::setTag);
        c.property("Width", &ColumnHeader::getWidth, &ColumnHeader::setWidth);
        c.property("Alignment", &ColumnHeader::getAlignment, &ColumnHeader::setAlignment);
        c.property("Index", &ColumnHeader::getIndex);
        c.property("SubItemIndex", &ColumnHeader::getSubItemIndex);
    });
    return info;
}

}  // namespace ui
