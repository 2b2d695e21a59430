/*
 * Carries the text and look of a single cell in public fields, which the accessors read and write
 * directly; ListItem holds these objects through shared pointers.
 */
#pragma once
// One sub-item (cell) of a list item, with its own colour.
#include <string>

#include "automation/Object.h"

namespace ui {

class ListSubItem : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string text, keyName, tagText;
    int32_t foreColor = 0;
    bool bold = false;
    // A plain number that does not follow the object's place in a list by itself.
    int index = 0;

    const std::string& key() const { return keyName; }
    const std::string& getText() const { return text; }
    void setText(const std::string& v) { text = v; }
    const std::string& getKey() const { return keyName; }
    // Stores the key unchecked, so an empty or repeated one is accepted here.
    void setKey(const std::string& v) { keyName = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    int32_t getForeColor() const { return foreColor; }
    void setForeColor(int32_t v) { foreColor = v; }
    bool getBold() const { return bold; }
    void setBold(bool v) { bold = v; }
    int getIndex() const { return index; }
};

}  // namespace ui
