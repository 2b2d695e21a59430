#pragma once
// The tabbed dialog control: pages counted from 0 (Tab is the current one),
// TabCaption(i), TabEnabled(i), TabVisible(i); a container whose controls
// show only on their own page. Click(PreviousTab) when the page changes.
// Code may make any page current; the user cannot choose a disabled or
// hidden page.
#include <vector>

#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class SSTab : public Control {
public:
    SSTab();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    int tabs() const { return static_cast<int>(pages_.size()); }
    void setTabs(int n);
    int tab() const { return current_; }
    void setTab(int v);  // error 380 outside 0..Tabs-1
    std::string tabCaption(int i) const { return page(i).caption; }
    void setTabCaption(int i, const std::string& v) { page(i).caption = v; }
    bool tabEnabled(int i) const { return page(i).enabled; }
    void setTabEnabled(int i, bool v) { page(i).enabled = v; }
    bool tabVisible(int i) const { return page(i).visible; }
    void setTabVisible(int i, bool v) { page(i).visible = v; }
    std::string caption() const { return tabCaption(current_); }
    void setCaption(const std::string& v) { setTabCaption(current_, v); }

    int onTabClick(automation::Callback<void(int previousTab)> handler);
    // The user chooses a page; error 5 when it is disabled or hidden.
    void userChooseTab(int i);
    // By number or caption.
    void userSetValue(const std::string& value) override;

    bool isContainer() const override { return true; }
    bool pageShown(int page) const override { return page < 0 || page == current_; }
    bool canTakeFocus() const override { return true; }
    bool takesCharacters() const override { return false; }
    // A shown, enabled tab whose caption marks the key is chosen.
    bool answersAccessKey(char32_t key) const override;
    void userAccessKey(char32_t key) override;
    std::string valueText() const override;

protected:
    void defaultKeyDown(int& keyCode, int shift) override;

private:
    struct Page {
        std::string caption;
        bool enabled = true;
        bool visible = true;
    };
    Page& page(int i) const;
    mutable std::vector<Page> pages_;
    int current_ = 0;
};

}  // namespace ui
