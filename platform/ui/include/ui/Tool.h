#pragma once
// One tool (button) of a toolbar, found by its name (Key); Image names its
// picture in the toolbar's image list (index or key).
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ui {

class Tool : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    std::string name;
    std::string caption;
    std::string toolTipText;
    std::string tagText;
    std::string description;  // what the tool does, as a customizing dialog lists it
    bool enabled = true;
    bool visible = true;
    bool checked = false;  // pressed
    int style = 0;
    int index = 0;
    automation::Variant image;

    const std::string& key() const { return name; }
    const std::string& getName() const { return name; }
    const std::string& getCaption() const { return caption; }
    void setCaption(const std::string& v) { caption = v; }
    const std::string& getToolTipText() const { return toolTipText; }
    void setToolTipText(const std::string& v) { toolTipText = v; }
    const std::string& getDescription() const { return description; }
    void setDescription(const std::string& v) { description = v; }
    const std::string& getTag() const { return tagText; }
    void setTag(const std::string& v) { tagText = v; }
    bool getEnabled() const { return enabled; }
    void setEnabled(bool v) { enabled = v; }
    bool getVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    bool getChecked() const { return checked; }
    void setChecked(bool v) { checked = v; }
    int getStyle() const { return style; }
    void setStyle(int v) { style = v; }
    int getIndex() const { return index; }
    const automation::Variant& getImage() const { return image; }
    void setImage(const automation::Variant& v) { image = v; }
};

}  // namespace ui
