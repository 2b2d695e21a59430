/*
 * Carries one tab's texts, position and selection mark as plain fields; the setters only store,
 * and position and selection have getters alone.
 */
#pragma once
// One tab of a tab strip.
#include <string>

#include "automation/Object.h"

namespace ui {

class TabItem : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;
    std::string className() const override { return "Tab"; }

    std::string caption;
    std::string keyName;
    std::string tagText;
    std::string toolTipText;
    int index = 0;
    // Writing this field raises no Click and leaves the marks of other tabs as they are;
    // TabStrip::select is the call that raises Click when the selection changes.
    bool selected = false;

    const std::string& key() const { return keyName; }
    const std::string& getCaption() const { return caption; }
    void setCaption(const std::string& v) { caption = v; }
    const std::string& getKey() const { return keyName; }
    void setKey(const std::string& v) { keyName = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    const std::string& getToolTipText() const { return toolTipText; }
    void setToolTipText(const std::string& v) { toolTipText = v; }
    int getIndex() const { return index; }
    bool getSelected() const { return selected; }
};

}  // namespace ui
