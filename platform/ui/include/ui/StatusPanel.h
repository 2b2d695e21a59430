/*
 * Holds one panel's state as plain public fields, with getters and setters that pass values
 * through unchanged; nothing here checks a value or tells the owning bar that one changed.
 */
#pragma once
// One panel of a status bar.
#include <string>

#include "automation/Object.h"

namespace ui {

class StatusPanel : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string text;
    std::string keyName;
    std::string tagText;
    int width = 1440;
    int style = 0;
    int alignment = 0;
    int autoSize = 0;
    bool visible = true;
    // Stays 0 until other code writes the field: unlike the other properties, it has a getter but
    // no setter.
    int index = 0;

    // Gives the same string as getKey(), by reference, so a held result changes with the next
    // setKey().
    const std::string& key() const { return keyName; }
    const std::string& getText() const { return text; }
    void setText(const std::string& v) { text = v; }
    const std::string& getKey() const { return keyName; }
    void setKey(const std::string& v) { keyName = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    int getWidth() const { return width; }
    void setWidth(int v) { width = v; }
    int getStyle() const { return style; }
    void setStyle(int v) { style = v; }
    int getAlignment() const { return alignment; }
    void setAlignment(int v) { alignment = v; }
    int getAutoSize() const { return autoSize; }
    void setAutoSize(int v) { autoSize = v; }
    bool getVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    int getIndex() const { return index; }
};

}  // namespace ui
