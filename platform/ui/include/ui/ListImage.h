/*
 * Holds a picture with its key, tag and position as plain stored values.
 */
#pragma once
// One picture of an image list.
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ui {

class ListImage : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string keyName;
    std::string tagText;
    automation::Variant picture;
    // Stored, not computed, and without a setter: whoever changes the position must write this
    // field.
    int index = 0;

    // The accessor KeyedItems calls on its elements when it looks up a key.
    const std::string& key() const { return keyName; }
    const std::string& getKey() const { return keyName; }
    void setKey(const std::string& v) { keyName = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    const automation::Variant& getPicture() const { return picture; }
    int getIndex() const { return index; }
};

}  // namespace ui
