#pragma once
// A column of a list view in report mode.
#include <string>

#include "automation/Object.h"

namespace ui {

class ColumnHeader : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string text, keyName, tagText;
    int width = 1440;
    int alignment = 0;  // 0 left, 1 right, 2 centre
    int index = 0;      // 1-based

    const std::string& key() const { return keyName; }
    const std::string& getText() const { return text; }
    void setText(const std::string& v) { text = v; }
    const std::string& getKey() const { return keyName; }
    void setKey(const std::string& v) { keyName = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    int getWidth() const { return width; }
    void setWidth(int v) { width = v; }
    int getAlignment() const { return alignment; }
    void setAlignment(int v) { alignment = v; }
    int getIndex() const { return index; }
    // SubItemIndex: the sub-item shown in this column (column 1 shows the item's text).
    int getSubItemIndex() const { return index - 1; }
};

}  // namespace ui
