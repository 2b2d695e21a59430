/*
 * Lets late-bound callers read and write a status bar panel through one member table, built on
 * first use and shared by all panels, with Text as the default property.
 */
#include "ui/StatusPanel.h"

#include "automation/ClassInfo.h"

namespace ui {

const automation::ClassInfo& StatusPanel::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StatusPanel>("Panel", [](auto& c) {
        c.property("Text", &StatusPanel::getText, &StatusPanel::setText).asDefault();
        c.property("Key", &StatusPanel::getKey, &StatusPanel::setKey);
        c.property("Tag", &StatusPanel::getTag, &StatusPanel::setTag);
        c.property("Width", &StatusPanel::getWidth, &StatusPanel::setWidth);
        c.property("Style", &StatusPanel::getStyle, &StatusPanel::setStyle);
        c.property("Alignment", &StatusPanel::getAlignment, &StatusPanel::setAlignment);
        c.property("AutoSize", &StatusPanel::getAutoSize, &StatusPanel::setAutoSize);
        c.property("Visible", &StatusPanel::getVisible, &StatusPanel::setVisible);
        // Read-only, because StatusBar::renumber() assigns it from the panel's place and would
        // overwrite other values.
        c.property("Index", &StatusPanel::getIndex);
    });
    return info;
}

}  // namespace ui
