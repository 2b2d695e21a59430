#pragma once
// A status bar: Panels (counted from 1, by key), or SimpleText when Style is 1.
#include <memory>

#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/StatusPanel.h"

namespace ui {

class StatusBar : public Control {
public:
    StatusBar();  // one panel, as a new status bar has
    const automation::ClassInfo& classInfo() const override;

    // By 1-based index or key; error 35600/35601 when missing.
    StatusPanel& panel(const Variant& indexOrKey) const { return *panels_.item(indexOrKey); }
    int panelCount() const { return panels_.count(); }
    // Adds a panel at `index` (0: at the end).
    StatusPanel& addPanel(int index = 0, const std::string& key = {}, const std::string& text = {});
    void removePanel(const Variant& indexOrKey);
    void clearPanels() { panels_.clear(); }
    std::shared_ptr<CollectionObject> panelsObject();

    int style() const { return style_; }
    void setStyle(int v) { style_ = v; }
    const std::string& simpleText() const { return simpleText_; }
    void setSimpleText(const std::string& v) { simpleText_ = v; }
    std::string valueText() const override;

private:
    void renumber();
    KeyedItems<StatusPanel> panels_;
    int style_ = 0;
    std::string simpleText_;
};

}  // namespace ui
