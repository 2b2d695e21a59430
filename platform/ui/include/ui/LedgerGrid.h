#pragma once
// The ledger grid: it holds no data. Rows and columns count from 1, row 1
// (up to FixedRows) the title rows; for the text of a row it raises
// GetRowText(Row, Text, ForeColor) and the owner fills Text (cells each
// followed by "|") and may set the row's colour.
//
// Object model (late-bound): Face (Rows, FixedRows, Cols, ForceRefresh,
// Switch(flag): 512 allows several selected rows), Cell(row, col) (Text,
// Value), Sel (Row: the current row; Rows: the selected rows as an array),
// Row(r) (ForeColor), Col(c) (Align 0 left / 1 right / 2 centre, Width,
// Switch(flag): 16 hides the column), PrintSet (print settings; PrintOut,
// Preview), Merge (UnmergeAll, MergeCell(row1, col1, row2, col2)). The older
// grid's members are there too: UnmergeAll, Merge(row1, col1, row2, col2)
// and FixedRows. A merged range prints its first cell's text across the
// range: the cells it covers print as "<" (from the left) or "^" (from
// above).
//
// Events: GetRowText, Notify(Kind, Name, Value1, Value2, Handled) with
// Kind 1 "SelChanged" (old row, new row) and Kind 4 "Sort" (column,
// ascending) when the user clicks a column title, Click, DblClick and the
// key events.
#include <map>
#include <set>
#include <vector>

#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class LedgerGrid : public Control {
public:
    LedgerGrid();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    // Face.
    int rows() const { return rows_; }
    void setRows(int v);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int v) { fixedRows_ = v < 0 ? 0 : v; }
    int cols() const { return cols_; }
    void setCols(int v) { cols_ = v < 0 ? 0 : v; }
    bool faceSwitch(int flag) const { return faceFlags_.count(flag) > 0; }
    void setFaceSwitch(int flag, bool on);
    void forceRefresh() { ++refreshes_; }
    int refreshCount() const { return refreshes_; }
    bool multiSelect() const { return faceSwitch(512); }

    // Rows and cells: asks the owner (GetRowText).
    std::string rowText(int row, int32_t* color = nullptr);
    std::vector<std::string> rowCells(int row);
    std::string cellText(int row, int col);
    int32_t rowForeColor(int row) const;
    void setRowForeColor(int row, int32_t c) { rowColors_[row] = c; }

    // Columns.
    int colAlign(int col) const;
    void setColAlign(int col, int v) { colAlign_[col] = v; }
    int colWidth(int col) const;
    void setColWidth(int col, int v) { colWidth_[col] = v; }
    bool colSwitch(int col, int flag) const;
    void setColSwitch(int col, int flag, bool on);
    bool colHidden(int col) const { return colSwitch(col, 16); }

    // Selection.
    int currentRow() const { return current_; }
    void setCurrentRow(int r);
    std::vector<int> selectedRows() const;  // ascending; the current row when only it is selected

    // Merged cells: ranges of whole cells, in the order merged. Error 5 for
    // a row or column below 1.
    struct MergedRange {
        int row1, col1, row2, col2;
    };
    void unmergeAll() { merges_.clear(); }
    void merge(int row1, int col1, int row2, int col2);
    const std::vector<MergedRange>& merges() const { return merges_; }

    // Print settings and printing (a text rendering of rows 1 to Rows).
    Variant printSetting(const std::string& name) const;
    void setPrintSetting(const std::string& name, const Variant& v);
    void print(bool preview);
    std::vector<std::vector<std::string>> table();

    // Typed events.
    int onGetRowText(automation::Callback<void(int row, std::string& text, int32_t& color)> handler);
    int onNotify(
        automation::Callback<void(int kind, const std::string& name, Variant& v1, Variant& v2, bool& handled)> handler);

    // What the user does. Rows outside Rows raise error 5. With
    // `addToSelection` (Ctrl and a click) in a grid of several selected
    // rows, the row joins the selection and becomes current, or leaves it
    // where it was in it with others: the current row is then always one
    // still selected (the one it was, else the nearest), so that what the
    // window acts on is a row the clerk sees selected.
    void userPickRow(int row, bool addToSelection = false);
    // Shift and a click: the rows from the one last picked alone to `row`
    // are the selection (one row where the grid selects one), `row` current.
    void userPickRowsTo(int row);
    // The right button on a row: it becomes current as a click makes it; a
    // row of a selection of several leaves the selection as it is.
    void userRightClickRow(int row);
    void userDblClickRow(int row);
    void userSort(int col);  // toggles ascending / descending per column
    // A row as a person counts it (the script's verbs): the data rows from
    // 1, below the title rows, as the forms number them in their 序号
    // column; ScriptFailure for a number no data row has.
    int gridRowOfShown(const std::string& number) const;
    void userSetValue(const std::string& value) override;  // a row number as a person counts it

    bool canTakeFocus() const override { return true; }
    std::string valueText() const override;
    // Ctrl+C copies the selected data rows, the shown columns of each
    // separated by tabs, a line each.
    bool copiesSelection() const override { return true; }
    bool editCommandEnabled(EditCommand command) override;

protected:
    // The keys that move: Up, Down, Page Up, Page Down, Home, End (Shift
    // with them extends the selection where several rows may be selected);
    // Ctrl+A selects every row there.
    void defaultKeyDown(int& keyCode, int shift) override;
    std::optional<std::string> textToCopy() override;

private:
    bool notify(int kind, const std::string& name, const Variant& v1, const Variant& v2);
    int rows_ = 1, fixedRows_ = 1, cols_ = 1;
    std::set<int> faceFlags_;
    int refreshes_ = 0;
    std::map<int, int32_t> rowColors_;
    std::map<int, int> colAlign_, colWidth_;
    std::map<int, std::set<int>> colFlags_;
    // The data rows a page of the grid shows, as its height holds them.
    int rowsInSight() const;
    void moveTo(int row, bool extend);
    // The selected row nearest to `row` (the first of two as near).
    int nearestSelected(int row) const;
    int current_ = 1;
    int anchor_ = 1;  // the row a Shift selection runs from
    std::set<int> selected_;
    std::map<int, bool> sortAscending_;
    std::map<std::string, Variant> printSettings_;
    std::vector<MergedRange> merges_;
};

}  // namespace ui
