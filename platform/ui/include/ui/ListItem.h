#pragma once
// One row of a list view: Key, Text, SubItems(i) (i from 1; column i + 1),
// ListSubItems(i) with their own colours, ForeColor, Bold, Checked,
// Selected, Tag, Index.
#include <memory>
#include <string>
#include <vector>

#include "automation/Object.h"
#include "ui/ListSubItem.h"

namespace ui {

class ListView;

class ListItem : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    void setText(const std::string& v) { text_ = v; }
    std::string subItem(int i) const;  // "" when never set; error 380 for i < 1
    void setSubItem(int i, const std::string& v);
    ListSubItem& listSubItem(int i);  // created on first use
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t v) { foreColor_ = v; }
    bool bold() const { return bold_; }
    void setBold(bool v) { bold_ = v; }
    bool checked() const { return checked_; }
    void setChecked(bool v) { checked_ = v; }
    bool selected() const { return selected_; }
    void setSelected(bool v);
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }
    const automation::Variant& icon() const { return icon_; }
    void setIcon(const automation::Variant& v) { icon_ = v; }
    const automation::Variant& smallIcon() const { return smallIcon_; }
    void setSmallIcon(const automation::Variant& v) { smallIcon_ = v; }
    int index() const;
    void ensureVisible() {}
    // The text of column `c` (1 the item's text).
    std::string cell(int column) const { return column <= 1 ? text_ : subItem(column - 1); }

private:
    friend class ListView;
    ListView* owner_ = nullptr;
    std::string key_, text_, tag_;
    std::vector<std::shared_ptr<ListSubItem>> subItems_;  // index 0 is sub-item 1
    int32_t foreColor_ = 0;
    bool bold_ = false, checked_ = false, selected_ = false;
    automation::Variant icon_, smallIcon_;
};

}  // namespace ui
