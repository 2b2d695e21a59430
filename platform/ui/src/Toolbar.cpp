/*
 * Keeps an ordered set of tools, offers them to scripts as a collection, and turns a user's click
 * into a "ToolClick" event that carries the tool. addTool and removeTool both end in renumber(),
 * so a tool's index matches its place. A click is refused, with words for the user, when the tool
 * is not found, hidden or disabled.
 */
#include "ui/Toolbar.h"

#include "automation/ClassInfo.h"
#include "ui/ActionRefusal.h"
#include "ui/Texts.h"

namespace ui {

Toolbar::Toolbar() : Control("Toolbar") {
    setTabStop(false);
    setAlign(vbAlignTop);
}

Tool& Toolbar::addTool(const std::string& name, const std::string& caption, const std::string& toolTip) {
    auto t = std::make_shared<Tool>();
    t->name = name;
    t->caption = caption;
    t->toolTipText = toolTip;
    tools_.insert(t);
    renumber();
    return *t;
}

void Toolbar::removeTool(const Variant& k) {
    tools_.remove(k);
    renumber();
}

void Toolbar::renumber() {
    int i = 1;
    // Positions start at 1: with three tools, removing the second turns the third's index from 3
    // to 2.
    for (auto& t : tools_.all()) t->index = i++;
}

std::shared_ptr<CollectionObject> Toolbar::toolsObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return toolCount(); };
    ops.item = [this](const Variant& k) { return Variant(tools_.item(k)); };
    // Expects a slot for each argument, with omitted ones marked missing; a missing key or caption
    // becomes an empty string.
    ops.add = [this](std::span<Variant> a) {
        // Add([Index], [Key], [Caption]) as the button collections take it.
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        std::string caption = a[2].isMissing() ? std::string() : a[2].toString();
        return Variant(addTool(key, caption).shared_from_this());
    };
    ops.remove = [this](const Variant& k) { removeTool(k); };
    // No renumbering is needed here, as no tool is left.
    ops.clear = [this] { tools_.clear(); };
    return std::make_shared<CollectionObject>("Tools", weak_from_this(), std::move(ops));
}

int Toolbar::onToolClick(automation::Callback<void(Tool&)> h) {
    return on("ToolClick", [h = std::move(h)](std::span<Variant> a) {
        if (a.empty()) return;
        auto t = std::dynamic_pointer_cast<Tool>(a[0].toObject());
        if (t) h(*t);
    });
}

void Toolbar::userClickTool(const std::string& name) {
    auto t = tools_.findKey(name);
    if (!t) refuseAction(*this, uierr::ElementNotFound, uiText("工具栏中没有按钮“{}”。", {name}));
    // The refusal names the button as the user sees it: its caption, else its tool tip, else the
    // name that was asked for.
    const std::string shown = !t->caption.empty() ? t->caption : !t->toolTipText.empty() ? t->toolTipText : name;
    // A tool that is both hidden and disabled is reported as hidden.
    if (!t->enabled || !t->visible)
        refuseAction(
            *this, 5,
            uiText(t->visible ? "工具栏按钮“{}”现在不能用：它没有启用。" : "工具栏按钮“{}”现在看不见，不能用。",
                   {shown}));
    // The shared pointer in args keeps the tool alive if a handler removes it.
    Variant args[] = {Variant(t)};
    raise("ToolClick", args);
}

std::string Toolbar::valueText() const {
    std::string s;
    for (const auto& t : tools_.all()) {
        if (!t->visible) continue;
        if (!s.empty()) s += " ";
        // A checked, disabled tool named "bold" with the caption "Bold" reads "[bold Bold
        // -disabled *]".
        s += "[" + t->name + (t->caption.empty() ? "" : " " + t->caption) + (t->enabled ? "" : " -disabled") +
             (t->checked ? " *" : "") + "]";
    }
    return s;
}

const automation::ClassInfo& Toolbar::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Toolbar");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<Toolbar> c(i);
        // Tools and Buttons each build a new collection object, but over the same tools_, so a
        // change made through one shows in the other.
        c.raw("Tools", 0, 0, [](Toolbar& s, std::span<Variant>) { return Variant(s.toolsObject()); });
        c.raw("Buttons", 0, 0, [](Toolbar& s, std::span<Variant>) { return Variant(s.toolsObject()); });
        c.objectProperty("ImageList", &Toolbar::imageList, &Toolbar::setImageList);
        return i;
    }();
    return info;
}

const ScriptVerbs& Toolbar::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<Toolbar>("click", "<tool>", "按关键字或标题按下一个工具按钮",
                             [](Toolbar& t, VerbArgs a) { t.userClickTool(a[0]); }),
            verbFor<Toolbar>("pick", "<tool>", "同 click", [](Toolbar& t, VerbArgs a) { t.userClickTool(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
