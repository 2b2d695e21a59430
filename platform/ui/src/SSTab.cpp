/*
 * A row of tabbed pages, each with a caption and enabled and visible flags, of which one is
 * current. Choosing a page by caption, number or access key leads to userChooseTab, which refuses
 * a disabled or hidden page and then calls setTab. setTab switches the page, moves the focus if
 * its control can no longer have it, and raises Click. The arrow keys skip unusable pages
 * themselves and call setTab directly; a program that sets Tab is held only to the range.
 */
#include "ui/SSTab.h"

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "ui/ActionRefusal.h"
#include "ui/Application.h"
#include "ui/TextMetrics.h"
#include "ui/Texts.h"

namespace ui {

SSTab::SSTab() : Control("SSTab") { setTabs(3); }

void SSTab::setTabs(int n) {
    if (n < 1) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    size_t old = pages_.size();
    pages_.resize(static_cast<size_t>(n));
    // Only newly added pages get a default caption; those already there keep theirs. A fresh
    // control has "Tab 0" to "Tab 2".
    for (size_t i = old; i < pages_.size(); ++i) pages_[i].caption = "Tab " + std::to_string(i);
    // Shrinking past the current page selects the last one left, without raising Click.
    if (current_ >= n) current_ = n - 1;
}

SSTab::Page& SSTab::page(int i) const {
    if (i < 0 || i >= tabs())
        automation::raise(uierr::InvalidPropertyArrayIndex, className(), "Invalid property array index");
    // The reference points into pages_, so a later setTabs may leave it dangling.
    return pages_[static_cast<size_t>(i)];
}

void SSTab::setTab(int v) {
    if (v < 0 || v >= tabs()) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
    // Choosing the page already shown raises no Click.
    if (v == current_) return;
    int previous = current_;
    // Must change before the focus test, which asks whether the focused control can still take the
    // focus now. It also means a Click handler already reads the new Tab: going from 0 to 2 raises
    // Click(0) while Tab is 2.
    current_ = v;
    // The focus cannot stay on a control of the page that went away.
    if (Control* f = app().focusedControl(); f && f->form() == form() && !f->canReceiveFocus()) app().moveFocus(true);
    raiseValues("Click", static_cast<int16_t>(previous));
}

int SSTab::onTabClick(automation::Callback<void(int)> h) {
    return on("Click", [h = std::move(h)](std::span<Variant> a) { h(a.empty() ? 0 : a[0].toLong()); });
}

void SSTab::userChooseTab(int i) {
    Page& p = page(i);
    if (!p.enabled || !p.visible)
        refuseAction(*this, 5,
                     uiText(p.visible ? "{}的“{}”页现在不能用：它没有启用。" : "{}的“{}”页现在看不见，不能用。",
                            {fieldText(*this), p.caption}));
    setTab(i);
}

bool SSTab::answersAccessKey(char32_t key) const {
    for (const Page& p : pages_)
        if (p.enabled && p.visible && key != 0 && accessKeyOf(p.caption) == key) return true;
    return false;
}

void SSTab::userAccessKey(char32_t key) {
    for (int i = 0; i < tabs(); ++i) {
        const Page& p = pages_[static_cast<size_t>(i)];
        // The first usable page in order wins when two captions share a key.
        if (p.enabled && p.visible && accessKeyOf(p.caption) == key) return userChooseTab(i);
    }
}

void SSTab::userSetValue(const std::string& value) {
    // Captions come before numbers, so a page captioned "2" is found by its caption even if it is
    // not page 2.
    for (int i = 0; i < tabs(); ++i)
        if (pages_[static_cast<size_t>(i)].caption == value) return userChooseTab(i);
    auto n = automation::parseNumber(value);
    // Fractions such as 1.5 are refused. The range is tested before the cast, so only a value
    // between 0 and the page count is converted.
    if (!n || *n < 0 || *n >= tabs() || *n != static_cast<int>(*n))
        refuseAction(*this, 5, uiText("{}中没有“{}”这一页。", {fieldText(*this), value}));
    userChooseTab(static_cast<int>(*n));
}

void SSTab::defaultKeyDown(int& keyCode, int) {
    int step = keyCode == key::Right ? 1 : keyCode == key::Left ? -1 : 0;
    if (!step) return;
    // Looks past unusable pages and stops at either end without wrapping: with page 1 disabled,
    // Right on page 0 goes to page 2.
    for (int i = current_ + step; i >= 0 && i < tabs(); i += step)
        if (pages_[static_cast<size_t>(i)].enabled && pages_[static_cast<size_t>(i)].visible) {
            setTab(i);
            return;
        }
}

std::string SSTab::valueText() const {
    std::string s;
    for (int i = 0; i < tabs(); ++i) {
        const Page& p = pages_[static_cast<size_t>(i)];
        if (!p.visible) continue;
        if (!s.empty()) s += " ";
        // The current page stands in angle brackets, the others in square ones, as in "<0 Tab 0>
        // [1 Tab 1 -disabled]". Hidden pages are left out but keep their numbers.
        s += (i == current_ ? "<" : "[") + std::to_string(i) + " " + p.caption + (p.enabled ? "" : " -disabled") +
             (i == current_ ? ">" : "]");
    }
    return s;
}

const automation::ClassInfo& SSTab::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("SSTab");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<SSTab> c(i);
        c.property("Tab", &SSTab::tab, &SSTab::setTab).asDefault();
        c.property("Tabs", &SSTab::tabs, &SSTab::setTabs);
        c.property("TabCaption", &SSTab::tabCaption, &SSTab::setTabCaption);
        c.property("TabEnabled", &SSTab::tabEnabled, &SSTab::setTabEnabled);
        c.property("TabVisible", &SSTab::tabVisible, &SSTab::setTabVisible);
        c.property("Caption", &SSTab::caption, &SSTab::setCaption);
        return i;
    }();
    return info;
}

const ScriptVerbs& SSTab::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<SSTab>("tab", "<page>", "按标题或从 0 数起的序号显示一页",
                           [](SSTab& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<SSTab>("pick", "<page>", "同 tab", [](SSTab& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<SSTab>("set", "<page>", "同 tab", [](SSTab& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
