/*
 * Runs a strip of tabs of which at most one is selected. Programs reach the tabs through the Tabs
 * collection and SelectedItem; a person's input, whether an access key or a script verb, goes
 * through userSetValue(), which asks for the focus first. Both roads meet in select(), which moves
 * the mark and raises Click. Indexes count from 1 and are renewed after each insert or removal by
 * key.
 */
#include "ui/TabStrip.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/TextMetrics.h"
#include "ui/Texts.h"

namespace ui {

TabStrip::TabStrip() : Control("TabStrip") {}

TabItem& TabStrip::addTab(const std::string& caption, const std::string& key, int index) {
    auto t = std::make_shared<TabItem>();
    t->caption = caption;
    t->keyName = key;
    tabs_.insert(t, index);
    renumber();
    // renumber() has to run first, as selectedIndex() reports a tab's index and 0 means none is
    // selected. A tab added while none is selected becomes the selected one, without a Click.
    if (selectedIndex() == 0) t->selected = true;
    return *t;
}

void TabStrip::removeTab(const Variant& k) {
    tabs_.remove(k);
    renumber();
}

void TabStrip::renumber() {
    int i = 1;
    for (auto& t : tabs_.all()) t->index = i++;
}

int TabStrip::selectedIndex() const {
    for (const auto& t : tabs_.all())
        if (t->selected) return t->index;
    return 0;
}

void TabStrip::select(const Variant& k) {
    auto t = tabs_.item(k);
    // Choosing the tab that is already selected changes nothing and raises no Click.
    if (t->selected) return;
    for (auto& o : tabs_.all()) o->selected = false;
    // The mark is in place before Click is raised, so a handler that reads SelectedItem finds the
    // new tab.
    t->selected = true;
    raise("Click");
}

bool TabStrip::answersAccessKey(char32_t key) const {
    // A key of 0 never matches, so a caption without an access key cannot answer for it.
    for (const auto& t : tabs_.all())
        if (key != 0 && accessKeyOf(t->caption) == key) return true;
    return false;
}

void TabStrip::userAccessKey(char32_t key) {
    for (const auto& t : tabs_.all())
        if (accessKeyOf(t->caption) == key) return userSetValue(std::to_string(t->index));
}

void TabStrip::userSetValue(const std::string& value) {
    // A control that cannot get the focus ignores the input; no tab changes.
    if (!hasFocus() && !setFocus()) return;
    // Captions, compared exactly, and keys, compared without case, come before numbers, so a tab
    // captioned "3" wins over the third tab.
    for (const auto& t : tabs_.all())
        if (t->caption == value || automation::iequals(t->keyName, value)) return select(Variant(t->index));
    auto n = automation::parseNumber(value);
    // refuseAction has to leave by an exception, because *n is read right after it.
    if (!n) refuseAction(*this, 5, uiText("{}中没有“{}”这一页。", {fieldText(*this), value}));
    select(Variant(static_cast<int>(*n)));
}

std::shared_ptr<CollectionObject> TabStrip::tabsObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return tabCount(); };
    ops.item = [this](const Variant& k) { return Variant(tabs_.item(k)); };
    ops.add = [this](std::span<Variant> a) {
        int index = a[0].isMissing() ? 0 : a[0].toLong();
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        std::string caption = a[2].isMissing() ? std::string() : a[2].toString();
        return Variant(addTab(caption, key, index).shared_from_this());
    };
    ops.remove = [this](const Variant& k) { removeTab(k); };
    ops.clear = [this] { tabs_.clear(); };
    return std::make_shared<CollectionObject>("Tabs", weak_from_this(), std::move(ops));
}

// Puts the selected tab in angle brackets and the others in square ones, as in "[A] <B> [C]".
std::string TabStrip::valueText() const {
    std::string s;
    for (const auto& t : tabs_.all())
        s += (s.empty() ? "" : " ") + std::string(t->selected ? "<" : "[") + t->caption + (t->selected ? ">" : "]");
    return s;
}

const automation::ClassInfo& TabStrip::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("TabStrip");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<TabStrip> c(i);
        c.raw("Tabs", 0, 0, [](TabStrip& s, std::span<Variant>) { return Variant(s.tabsObject()); });
        c.raw("SelectedItem", 0, 0, [](TabStrip& s, std::span<Variant>) {
            int i = s.selectedIndex();
            return i ? Variant(s.tab(Variant(i)).shared_from_this()) : Variant::nothing();
        });
        // raw() registers only the reading side, so the object-assigning side is added to the
        // finished member here, while the table is still local.
        auto& m = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("SelectedItem")));
        m.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
            auto t = std::dynamic_pointer_cast<TabItem>(v.toObject());
            // An object that is not a TabItem, or no object at all, leaves the selection as it
            // was.
            if (t) static_cast<TabStrip&>(o).select(Variant(t->index));
        };
        return i;
    }();
    return info;
}

const ScriptVerbs& TabStrip::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<TabStrip>("tab", "<tab>", "按标题、关键字或从 1 数起的序号选一个选项卡",
                              [](TabStrip& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<TabStrip>("pick", "<tab>", "同 tab", [](TabStrip& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<TabStrip>("set", "<tab>", "同 tab", [](TabStrip& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
