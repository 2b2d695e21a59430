#pragma once
// A toolbar: tools found by name (Tools("iNew"), also as Buttons) with
// caption, tool tip, enabled, visible and pressed (Checked) states;
// ToolClick(Tool) when the user clicks an enabled, visible tool. ImageList:
// the image list whose pictures the tools' Image (index or key) names.
#include <memory>

#include "automation/Callback.h"
#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/Tool.h"

namespace ui {

class Toolbar : public Control {
public:
    Toolbar();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    Tool& addTool(const std::string& name, const std::string& caption = {}, const std::string& toolTip = {});
    // By name or 1-based index; error 35601 when missing.
    Tool& tool(const Variant& nameOrIndex) const { return *tools_.item(nameOrIndex); }
    bool hasTool(const std::string& name) const { return tools_.findKey(name) != nullptr; }
    int toolCount() const { return tools_.count(); }
    void removeTool(const Variant& nameOrIndex);
    std::shared_ptr<CollectionObject> toolsObject();
    const KeyedItems<Tool>& tools() const { return tools_; }
    automation::ObjectPtr imageList() const { return imageList_; }
    void setImageList(automation::ObjectPtr v) { imageList_ = std::move(v); }

    int onToolClick(automation::Callback<void(Tool& tool)> handler);
    // The user clicks a tool; error 5 when it is disabled or hidden.
    void userClickTool(const std::string& name);
    std::string valueText() const override;

private:
    void renumber();
    KeyedItems<Tool> tools_;
    automation::ObjectPtr imageList_;
};

}  // namespace ui
