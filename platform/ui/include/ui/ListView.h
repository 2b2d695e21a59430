#pragma once
// The list view in report mode: ColumnHeaders, ListItems (counted from 1,
// by key) with sub-items and colours, check boxes, selection, sorting
// (Sorted, SortKey = column index - 1, SortOrder 0 ascending / 1
// descending, texts compared without regard to case). SmallIcons and Icons:
// the image lists whose pictures the items' SmallIcon and Icon name.
// Events: ItemClick(Item), Click, DblClick, ColumnClick(ColumnHeader),
// ItemCheck(Item), and the common key and focus events.
#include <memory>

#include "automation/Callback.h"
#include "ui/CollectionObject.h"
#include "ui/ColumnHeader.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/ListItem.h"

namespace ui {

class ListView : public Control {
public:
    ListView();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    // Columns.
    ColumnHeader& addColumn(const std::string& text, int width = 1440, int alignment = 0, const std::string& key = {},
                            int index = 0);
    ColumnHeader& column(const Variant& indexOrKey) const { return *columns_.item(indexOrKey); }
    int columnCount() const { return columns_.count(); }
    void clearColumns() { columns_.clear(); }

    // Items.
    ListItem& addItem(const std::string& text, const std::string& key = {}, int index = 0);
    ListItem& item(const Variant& indexOrKey) const { return *items_.item(indexOrKey); }
    ListItem* findKey(const std::string& key) const { return items_.findKey(key).get(); }
    int itemCount() const { return items_.count(); }
    void removeItem(const Variant& indexOrKey);
    void clearItems();
    const std::vector<std::shared_ptr<ListItem>>& items() const { return items_.all(); }
    int indexOf(const ListItem* i) const { return items_.indexOf(i); }
    // The first item whose text equals `text`, nullptr when none.
    ListItem* findItem(const std::string& text) const;

    // Selection.
    ListItem* selectedItem() const;
    void setSelectedItem(ListItem* item);  // no events, as in code
    void itemSelectionChanged(ListItem& item, bool selected);

    // Sorting.
    bool sorted() const { return sorted_; }
    void setSorted(bool v);
    int sortKey() const { return sortKey_; }
    void setSortKey(int v);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int v);
    void sort();

    int view() const { return view_; }
    void setView(int v) { view_ = v; }
    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool v) { checkboxes_ = v; }
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool v) { multiSelect_ = v; }
    bool fullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool v) { fullRowSelect_ = v; }
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool v) { gridLines_ = v; }
    int labelEdit() const { return labelEdit_; }
    void setLabelEdit(int v) { labelEdit_ = v; }
    bool hideSelection() const { return hideSelection_; }
    void setHideSelection(bool v) { hideSelection_ = v; }
    automation::ObjectPtr smallIcons() const { return smallIcons_; }
    void setSmallIcons(automation::ObjectPtr v) { smallIcons_ = std::move(v); }
    automation::ObjectPtr icons() const { return icons_; }
    void setIcons(automation::ObjectPtr v) { icons_ = std::move(v); }

    std::shared_ptr<CollectionObject> listItemsObject();
    std::shared_ptr<CollectionObject> columnHeadersObject();

    int onItemClick(automation::Callback<void(ListItem&)> handler);
    int onColumnClick(automation::Callback<void(ColumnHeader&)> handler);
    int onItemCheck(automation::Callback<void(ListItem&)> handler);

    // What the user does: pick a row (by key, 1-based index or text), tick
    // its check box, click a column header.
    ListItem& resolve(const std::string& which) const;
    void userPick(const std::string& which);
    void userDblClickItem(const std::string& which);
    // The right button on a row: it is picked as a click picks it; on one
    // of its cells (column from 1), its menu's 复制单元格 copies that cell.
    void userRightClickItem(const std::string& which);
    void userRightClickCell(const std::string& which, int column);
    void userCheck(const std::string& which);
    void userClickColumn(int column);
    void userSetValue(const std::string& value) override { userPick(value); }

    bool canTakeFocus() const override { return true; }
    bool wantsKey(int keyCode, int) const override { return isPageKey(keyCode); }
    std::string valueText() const override;
    // Rows of cell texts (the header first) for printing and the terminal.
    std::vector<std::vector<std::string>> table() const;
    // Whether a column is drawn: one narrower than half a pixel is the
    // list's hidden column, which nothing shows or copies.
    bool columnShown(int column) const;
    // Ctrl+C copies the selected rows, the shown columns of each separated
    // by tabs, a line each.
    bool copiesSelection() const override { return true; }
    bool editCommandEnabled(EditCommand command) override;
    bool copiesCells() const override { return true; }
    std::optional<std::string> cellToCopy() override;

protected:
    // The keys that move (Up, Down, Page Up, Page Down, Home, End) pick the
    // row they reach; Space ticks the selected row where rows have check boxes.
    void defaultKeyDown(int& keyCode, int shift) override;
    std::optional<std::string> textToCopy() override;

private:
    // The cell the last right-click was on: its row's item and its column (0: none).
    std::weak_ptr<ListItem> menuItem_;
    int menuColumn_ = 0;
    void renumberColumns();
    void clickItem(ListItem& item);
    KeyedItems<ColumnHeader> columns_;
    KeyedItems<ListItem> items_;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
    int view_ = 3;
    bool checkboxes_ = false, multiSelect_ = false, fullRowSelect_ = false, gridLines_ = false;
    int labelEdit_ = 0;
    bool hideSelection_ = true;
    automation::ObjectPtr smallIcons_, icons_;
};

}  // namespace ui
