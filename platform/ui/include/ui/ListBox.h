#pragma once
// A list box: AddItem/RemoveItem/Clear, List(i), ListCount, ListIndex,
// ItemData(i), Selected(i), MultiSelect (0 none, 1 simple, 2 extended),
// SelCount, Style 1 with check boxes (ItemCheck); Click when the chosen
// item changes, DblClick.
#include <optional>

#include "ui/Control.h"
#include "ui/ItemList.h"

namespace ui {

class ListBox : public Control {
public:
    ListBox();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    void addItem(const std::string& item, std::optional<int> index = std::nullopt);
    void removeItem(int index);
    void clear();
    int listCount() const { return items_.count(); }
    std::string list(int index) const { return items_.text(index); }
    void setList(int index, const std::string& v) { items_.setText(index, v); }
    int itemData(int index) const { return items_.itemData(index); }
    void setItemData(int index, int v) { items_.setItemData(index, v); }
    int listIndex() const { return listIndex_; }
    void setListIndex(int v);  // Click when it changes
    int newIndex() const { return newIndex_; }
    bool selected(int index) const { return items_.selected(index); }
    void setSelected(int index, bool v);
    int selCount() const;
    int multiSelect() const { return multiSelect_; }
    void setMultiSelect(int v) { multiSelect_ = v; }
    int style() const { return style_; }
    void setStyle(int v) { style_ = v; }
    bool sorted() const { return items_.sorted(); }
    void setSorted(bool v) { items_.setSorted(v); }
    int topIndex() const { return topIndex_; }
    void setTopIndex(int v) { topIndex_ = v; }
    std::string text() const { return listIndex_ >= 0 ? items_.text(listIndex_) : std::string(); }
    ItemList& items() { return items_; }

    bool canTakeFocus() const override { return true; }
    bool wantsKey(int keyCode, int) const override { return isPageKey(keyCode); }
    // Chooses the item with that text (or that index): ListIndex, Click.
    void userSetValue(const std::string& value) override;
    // Ticks or clears an item's check box (Style 1): ItemCheck.
    void userCheck(int index);
    std::string valueText() const override { return text(); }
    std::vector<std::string> listItems() const override;

protected:
    void defaultKeyDown(int& keyCode, int shift) override;

private:
    ItemList items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    int multiSelect_ = 0;
    int style_ = 0;
    int topIndex_ = 0;
};

}  // namespace ui
