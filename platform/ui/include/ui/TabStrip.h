#pragma once
// A tab strip: Tabs counted from 1 (by key), SelectedItem; Click when the
// user or code selects another tab. Unlike SSTab it holds no controls.
#include <memory>

#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/TabItem.h"

namespace ui {

class TabStrip : public Control {
public:
    TabStrip();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    TabItem& addTab(const std::string& caption, const std::string& key = {}, int index = 0);
    TabItem& tab(const Variant& indexOrKey) const { return *tabs_.item(indexOrKey); }
    int tabCount() const { return tabs_.count(); }
    void removeTab(const Variant& indexOrKey);
    // The selected tab's 1-based index, 0 when none.
    int selectedIndex() const;
    void select(const Variant& indexOrKey);  // Click when it changes
    std::shared_ptr<CollectionObject> tabsObject();

    bool canTakeFocus() const override { return true; }
    bool takesCharacters() const override { return false; }
    // The tab whose caption marks the key is selected.
    bool answersAccessKey(char32_t key) const override;
    void userAccessKey(char32_t key) override;
    void userSetValue(const std::string& value) override;  // by caption, key or index
    std::string valueText() const override;

private:
    void renumber();
    KeyedItems<TabItem> tabs_;
};

}  // namespace ui
