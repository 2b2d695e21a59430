/*
 * Keeps a bar's panels in an ordered collection and shows it to late-bound callers as Panels.
 * Adding and removing, from C++ or through the collection object, both end in renumber(), so each
 * panel's index matches its place. The text the bar reports is either its simple text or its
 * panels' texts joined, depending on the style.
 */
#include "ui/StatusBar.h"

#include "automation/ClassInfo.h"

namespace ui {

StatusBar::StatusBar() : Control("StatusBar") {
    setTabStop(false);
    setAlign(vbAlignBottom);
    // A new bar starts with one empty panel, so Panels(1) exists before anything is added.
    addPanel();
}

StatusPanel& StatusBar::addPanel(int index, const std::string& key, const std::string& text) {
    auto p = std::make_shared<StatusPanel>();
    p->keyName = key;
    p->text = text;
    panels_.insert(p, index);
    renumber();
    return *p;
}

void StatusBar::removePanel(const Variant& k) {
    panels_.remove(k);
    renumber();
}

void StatusBar::renumber() {
    int i = 1;
    // Indexes count from 1 and are rewritten in full, since an insert or removal shifts every
    // later panel.
    for (auto& p : panels_.all()) p->index = i++;
}

std::shared_ptr<CollectionObject> StatusBar::panelsObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return panelCount(); };
    ops.item = [this](const Variant& k) { return Variant(panels_.item(k)); };
    ops.add = [this](std::span<Variant> a) {
        // A left-out index becomes 0, the value for "no position given" that addPanel passes on to
        // the collection's insert.
        int index = a[0].isMissing() ? 0 : a[0].toLong();
        std::string key = a[1].isMissing() ? std::string() : a[1].toString();
        std::string text = a[2].isMissing() ? std::string() : a[2].toString();
        StatusPanel& p = addPanel(index, key, text);
        return Variant(p.shared_from_this());
    };
    ops.remove = [this](const Variant& k) { removePanel(k); };
    ops.clear = [this] { clearPanels(); };
    return std::make_shared<CollectionObject>("Panels", weak_from_this(), std::move(ops));
}

std::string StatusBar::valueText() const {
    if (style_ == 1) return simpleText_;
    std::string s;
    // The separator depends on the text so far, not on the panel count: an empty first panel
    // followed by "A" gives "A".
    for (const auto& p : panels_.all()) s += (s.empty() ? "" : " | ") + p->text;
    return s;
}

const automation::ClassInfo& StatusBar::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("StatusBar");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<StatusBar> c(i);
        c.raw("Panels", 0, 0, [](StatusBar& s, std::span<Variant>) { return Variant(s.panelsObject()); });
        c.property("Style", &StatusBar::style, &StatusBar::setStyle);
        c.property("SimpleText", &StatusBar::simpleText, &StatusBar::setSimpleText);
        return i;
    }();
    return info;
}

}  // namespace ui
