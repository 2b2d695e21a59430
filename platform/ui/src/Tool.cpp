/*
 * Publishes a tool's fields as named properties, through one table that is built on first use and
 * shared by all tools.
 */
#include "ui/Tool.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& Tool::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Tool>("Tool", [](auto& c) {
        c.property("Caption", &Tool::getCaption, &Tool::setCaption).asDefault();
        c.property("Name", &Tool::getName);
        // Key is a second way to read what Name gives. Neither is registered with a setter, unlike
        // Caption.
        c.property("Key", &Tool::getName);
        c.property("ToolTipText", &Tool::getToolTipText, &Tool::setToolTipText);
        c.property("Tag", &Tool::getTag, &Tool::setTag);
        c.property("Description", &Tool::getDescription, &Tool::setDescription);
        c.property("Enabled", &Tool::getEnabled, &Tool::setEnabled);
        c.property("Visible", &Tool::getVisible, &Tool::setVisible);
        c.property("Checked", &Tool::getChecked, &Tool::setChecked);
        // Checked, Pressed and Value share one flag, so setting one of them changes what the other
        // two read.
        c.property("Pressed", &Tool::getChecked, &Tool::setChecked);
        c.property("Value", &Tool::getChecked, &Tool::setChecked);
        c.property("Style", &Tool::getStyle, &Tool::setStyle);
        c.property("Index", &Tool::getIndex);
        c.property("Image", &Tool::getImage, &Tool::setImage);
    });
    return info;
}

}  // namespace ui
