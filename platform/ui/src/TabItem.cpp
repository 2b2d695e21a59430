/*
 * Exposes one tab of a strip to late-bound callers, with Caption as the default property.
 */
#include "ui/TabItem.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& TabItem::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TabItem>("Tab", [](auto& c) {
        c.property("Caption", &TabItem::getCaption, &TabItem::setCaption).asDefault();
        c.property("Key", &TabItem::getKey, &TabItem::setKey);
        c.property("Tag", &TabItem::getTag, &TabItem::setTag);
        c.property("ToolTipText", &TabItem::getToolTipText, &TabItem::setToolTipText);
        c.property("Index", &TabItem::getIndex);
        // Index and Selected have no setters: the strip numbers its tabs, and a tab is chosen
        // through the strip's SelectedItem.
        c.property("Selected", &TabItem::getSelected);
    });
    return info;
}

}  // namespace ui
