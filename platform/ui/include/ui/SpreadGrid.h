#pragma once
// The spreadsheet grid. Rows and columns count from 1; row 0 (or
// SpreadHeader + n) addresses the column-header rows, column 0 the row
// headers. Like the original control it is driven through an address:
// Col/Row (and Col2/Row2 with BlockMode) say which cells the format
// properties (CellType, Lock, TypeNumberDecPlaces, ..., CellTag, colours)
// and Text/Value apply to; -1 means every column or row (Row = -1 sets a
// whole column, Col = -1 a whole row, both the whole sheet). The last
// setting wins: a column setting replaces the cell settings of that column.
//
// Cell types (the control's numbering): 0 date, 1 edit, 3 integer, 5 static
// text, 7 button, 8 combo box, 9 picture, 10 check box, 13 number (with
// TypeNumberDecPlaces, TypeNumberMin, TypeNumberMax).
//
// Events: LeaveCell(Col, Row, NewCol, NewRow, Cancel) before the active
// cell moves (also for SetActiveCell; not again while one runs: a handler
// that moves the active cell decides where it goes), and, with NewCol and
// NewRow -1, when a cell changed since the active cell came to it is left
// another way: the focus goes to another control (a click on a button) or
// Enter or Escape presses the form's button, so that the cell's follow-up
// has run whatever road ended the edit (its Cancel is not asked then),
// Click(Col, Row),
// DblClick(Col, Row), Change(Col, Row) after an edit, EditChange(Col, Row),
// EditMode(Col, Row, Mode, ChangeMade), ButtonClicked(Col, Row,
// ButtonDown) for check boxes and buttons, ComboSelChange(Col, Row),
// KeyDown/KeyPress/KeyUp, GotFocus/LostFocus. A click on a column header
// raises Click(Col, 0); with UserColAction = UserColActionSort it also
// sorts the rows by that column (ascending the first time, then each way
// in turn).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/Callback.h"
#include "ui/CellTexts.h"
#include "ui/Control.h"
#include "ui/EditBuffer.h"

namespace ui {

class GridCellEditor;

class SpreadGrid : public Control {
public:
    static constexpr int SpreadHeader = -1000;
    // The sheet's UserColAction that makes a header click sort the rows.
    static constexpr int UserColActionSort = 1;
    enum CellType {
        CellDate = 0,
        CellEdit = 1,
        CellFloat = 2,
        CellInteger = 3,
        CellStatic = 5,
        CellTime = 6,
        CellButton = 7,
        CellCombo = 8,
        CellPicture = 9,
        CellCheck = 10,
        CellNumber = 13,
    };

    SpreadGrid();
    ~SpreadGrid() override;
    const automation::ClassInfo& classInfo() const override;

    // The in-place cell editor's window (ui/GridCellEditor.h): while a cell
    // is edited the grid's key and edit messages pass through it.
    int32_t editWindow() const;
    GridCellEditor& cellEditor() const { return *editor_; }
    bool editing() const { return editing_; }
    // EditMode: true begins changing the active cell (as F2 does, where the
    // cell takes typing), so that its keys pass through the cell editor;
    // false ends it, keeping what was typed.
    void setEditMode(bool on);
    // For the cell editor: its text, caret and own procedure.
    std::string editorText() const { return edit_.text(); }
    // The edited text's caret and selection (characters).
    const EditBuffer& editorBuffer() const { return edit_; }
    Point editorCaret() const;
    // Where a cell is drawn, in pixels of the grid's own area, scrolled as
    // the window shows it: a front end that draws the grid tells it
    // (nothing where it draws none). Without one, cells lie by their widths
    // and heights from the top left, unscrolled. The cell editor's window
    // lies over the active cell, so that a list under it (a popup name
    // list) opens under the cell.
    using CellPlaces = std::function<std::optional<Rect>(int col, int row)>;
    void setCellPlaces(CellPlaces places);
    Rect cellPlace(int col, int row) const;
    NumberPaste numberPaste() const override;
    static constexpr int RowPixels = 18, TitlePixels = 20, RowTitlePixels = 24;
    int64_t editorProc(WindowMessage& m);
    const ScriptVerbs& scriptVerbs() const override;

    // Size.
    int maxRows() const { return maxRows_; }
    void setMaxRows(int v);
    int maxCols() const { return maxCols_; }
    void setMaxCols(int v);
    int dataRowCnt() const;  // the last row holding data
    int dataColCnt() const;
    int colHeaderRows() const { return headerRows_; }
    void setColHeaderRows(int v) { headerRows_ = v < 0 ? 0 : v; }

    // The address of the property calls.
    int col() const { return col_; }
    void setCol(int v) { col_ = v; }
    int row() const { return row_; }
    void setRow(int v) { row_ = v; }
    int col2() const { return col2_; }
    void setCol2(int v) { col2_ = v; }
    int row2() const { return row2_; }
    void setRow2(int v) { row2_ = v; }
    bool blockMode() const { return blockMode_; }
    void setBlockMode(bool v) { blockMode_ = v; }

    // The active cell.
    int activeCol() const { return activeCol_; }
    int activeRow() const { return activeRow_; }
    // Moves the active cell (LeaveCell first; false when it was cancelled or
    // its handler moved the cell elsewhere).
    bool setActiveCell(int col, int row);

    // Cells by coordinates.
    std::string getText(int col, int row) const;  // as shown (numbers with their decimals)
    void setText(int col, int row, const Variant& value);
    std::string cellValue(int col, int row) const;  // unformatted (numbers plain, check boxes 1/0, combos the index)
    // At the address.
    std::string text() const;
    void setAddressedText(const std::string& v);
    std::string value() const;
    void setAddressedValue(const std::string& v);

    // Formats of a cell (as they apply to it).
    int cellType(int col, int row) const;
    // TypeHAlign: 0 left, 1 right, 2 centre; numbers stand right unless
    // the cell says otherwise, other texts left.
    int cellAlignment(int col, int row) const;
    bool locked(int col, int row) const;
    int decimals(int col, int row) const;
    std::optional<double> minimum(int col, int row) const;
    std::optional<double> maximum(int col, int row) const;
    std::vector<std::string> comboItems(int col, int row) const;
    // Whether a list cell also takes text that names none of its items
    // (TypeComboBoxEditable; true unless set false).
    bool comboEditable(int col, int row) const;
    // What a person sees of a list item in a cell of column `col`: an item
    // may carry data after a run of blanks that pushes it past the column's
    // width ("条" + 150 blanks + "|7|10"); that tail is cut.
    std::string itemInSight(int col, const std::string& item) const;
    // A cell's text as shown: a list cell's item in sight, others as getText.
    std::string shownCellText(int col, int row) const;
    std::string cellTag(int col, int row) const;
    // The column as messages about its cells name it: its header text.
    std::string columnFieldName(int col) const;
    // A cell as a message names it: the grid's field, its row and its column's header.
    std::string cellInWords(int col, int row) const;
    // A number cell keeps its number when what was typed is no number or
    // out of its range, and tells why (naming the column), unless the form
    // tells it in its own words (setTellsRefusedNumbers(false)).
    bool tellsRefusedNumbers() const { return tellsRefusedNumbers_; }
    void setTellsRefusedNumbers(bool v) { tellsRefusedNumbers_ = v; }
    // The text cells of a column that writes a column of the database hold
    // no more than it: `length` GBK bytes (or characters). Typing or
    // entering more is refused with a message naming the column, never cut.
    void setColumnTextLimit(int col, int length, bool inBytes);
    // The colours a cell is drawn in: its own (ForeColor, BackColor), but a
    // locked data cell of a protected sheet (Protect, true unless set false)
    // takes the sheet's LockForeColor and LockBackColor where it sets them,
    // so the cells a person cannot change stand out.
    int32_t cellForeColor(int col, int row) const;
    int32_t cellBackColor(int col, int row) const;
    void setLockBackColor(int32_t color);
    // Formats at the address (what the late-bound properties do).
    Variant addressedFormat(const std::string& property) const;
    void setAddressedFormat(const std::string& property, const Variant& v);

    // Columns and rows.
    bool colHidden(int col) const;
    void setColHidden(int col, bool v);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool v);
    // ColWidth counts characters of the grid's 9-point font: 7 pixels each,
    // and 6 pixels of cell margin around them. TwipsToColWidth turns a width
    // in twips into that measure, for columns that a layout gives in twips.
    static constexpr int PixelsPerWidthCharacter = 7, CellMarginPixels = 6;
    static double twipsToColWidth(int twips);
    double colWidth(int col) const;
    void setColWidth(int col, double v);
    double rowHeight(int row) const;
    void setRowHeight(int row, double v);
    std::string colId(int col) const;
    void setColId(int col, const std::string& id);
    std::string dataField(int col) const;
    void setDataField(int col, const std::string& field);
    int getColFromId(const std::string& id) const;  // -1 when none
    int colsFrozen() const { return colsFrozen_; }
    void setColsFrozen(int v) { colsFrozen_ = v; }
    int rowsFrozen() const { return rowsFrozen_; }
    void setRowsFrozen(int v) { rowsFrozen_ = v; }
    bool reDraw() const { return reDraw_; }
    void setReDraw(bool v) { reDraw_ = v; }
    // Tab and Enter move the active cell to the next cell that takes input
    // (nextInputCell), Shift+Tab to the one before; past the last, Tab goes on
    // to the next control unless ProcessTab keeps it in the grid.
    bool processTab() const { return processTab_; }
    void setProcessTab(bool v) { processTab_ = v; }

    // Spans of header or data cells.
    void addCellSpan(int col, int row, int numCols, int numRows);
    void removeCellSpan(int col, int row);
    struct Span {
        int col, row, cols, rows;
    };
    const std::vector<Span>& spans() const { return spans_; }

    // Rows and ranges. Inserting and deleting move the cells; MaxRows stays.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    // Orders rows 1..DataRowCnt by a column: numbers as numbers, other
    // texts as they compare, empty cells last either way; equal rows keep
    // their order. Each row's cells and cell formats move with it.
    void sortRows(int col, bool ascending);
    // Clears cells (data only: texts; otherwise also cell formats).
    void clearRange(int col, int row, int col2, int row2, bool dataOnly);
    // The control's Action codes: 0 active cell, 1 go to cell, 2 select block,
    // 3 clear, 4 delete column, 5 delete row, 6 insert column, 7 insert row,
    // 12 clear text, 13 print.
    void setAction(int action);

    // Printing: a text rendering of the visible columns, header rows first.
    void printSheet(bool preview = false);
    std::vector<std::vector<std::string>> table(bool withHidden = false) const;

    // Typed event helpers.
    int onLeaveCell(automation::Callback<void(int col, int row, int newCol, int newRow, bool& cancel)> handler);
    int onCellClick(automation::Callback<void(int col, int row)> handler);
    int onCellDblClick(automation::Callback<void(int col, int row)> handler);
    int onCellChange(automation::Callback<void(int col, int row)> handler);
    int onEditChange(automation::Callback<void(int col, int row)> handler);
    int onButtonClicked(automation::Callback<void(int col, int row, int buttonDown)> handler);

    // What the user does. Errors (error 5) for a locked cell or one outside the sheet.
    // A combo cell takes one of its items (as it stands or as it is seen),
    // or the item's number from 0, and raises ComboSelChange after the edit;
    // so does text typed into it that names an item.
    bool userClickCell(int col, int row);  // focus, LeaveCell, Click
    // The right button on a cell: it becomes the active cell as a click
    // makes it (a check box is not ticked), then the edit menu shows.
    void userRightClickCell(int col, int row) { userClickCell(col, row); }
    bool editCommandEnabled(EditCommand command) override;
    void userDblClickCell(int col, int row);
    // A click on the grid without a cell named: its active cell, as the
    // mouse on the cell under the cursor (Click always carries a cell).
    void userClick() override;
    void userDblClick() override;
    void userEditCell(int col, int row, const std::string& text);
    void userCheckCell(int col, int row);  // check boxes and buttons: ButtonClicked
    // A click on a column's header: focus, an edit in progress ends,
    // Click(col, 0), then the sort where UserColAction asks for it.
    void userClickHeader(int col);
    void userSetValue(const std::string& value) override;  // edits the active cell
    // Whether a key drops the active cell's list (F4 or Alt+Down on a list
    // cell that can be changed); such a key leaves the active cell where it is.
    bool dropsList(int keyCode, int shift) const;

    bool canTakeFocus() const override { return true; }
    // The mouse selects in the cell being changed (userSelectText).
    bool takesText() const override { return true; }
    EditBuffer* editedText() override { return editing_ ? &edit_ : nullptr; }
    bool wantsKey(int keyCode, int shift) const override;
    std::string valueText() const override;
    std::string windowText() const override;
    std::string readProperty(const std::string& property) override;
    // Text from an input method goes into the active cell as typed keys do.
    void insertText(const std::string& text) override;
    // An edit in progress ends, and a changed cell's LeaveCell runs.
    void finishInput() override;
    bool entryInHand() const override { return editing_ && edit_.text() != editBefore_; }

protected:
    int64_t windowProc(WindowMessage& m) override;
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;
    // The clipboard: a cell not being changed copies its whole text; a cut
    // or a paste begins its change (a paste typing over it, as typing does).
    std::optional<std::string> textToCopy() override;
    bool readyToChangeText(bool replace) override;
    bool textChangeable() override;
    void pasteRefused() override;
    bool refusedAsTooLong(std::string_view insert) override;
    std::string pasteFieldName() const override { return columnFieldName(activeCol_); }

private:
    struct Format {
        std::map<std::string, Variant> values;  // by lower-cased property name
    };
    struct Key {
        int col, row;
        bool operator<(const Key& o) const { return row != o.row ? row < o.row : col < o.col; }
    };
    static int normRow(int row) { return row == 0 ? SpreadHeader : row; }
    static int normCol(int col) { return col == 0 ? SpreadHeader : col; }
    std::optional<Variant> formatOf(int col, int row, const std::string& name) const;
    // The sheet's lock colour `name` where it applies to the cell.
    std::optional<Variant> lockColor(int col, int row, const std::string& name) const;
    void setFormat(int col, int row, const std::string& name, const Variant& v);
    std::string storeText(int col, int row, const std::string& text) const;  // normalised for the cell type
    std::string shownText(int col, int row) const;
    void checkCell(int col, int row) const;
    void beginEdit(bool replace);
    void commitEdit();
    // The item a text names in a list cell: the item itself, its text in
    // sight, or (`byNumber`) its number from 0.
    std::optional<std::string> comboItemFor(int col, int row, const std::string& text, bool byNumber) const;
    // Whether typing may go into the active cell (unlocked, a kind that takes text).
    bool takesTyping(int col, int row) const;
    // Whether a person fills the cell in: shown, unlocked, not static text or a picture.
    bool takesInput(int col, int row) const;
    // The cell Tab (forward) or Shift+Tab moves the active cell to: the next
    // that takes input in the row, then in the rows after it; none past the last.
    std::optional<std::pair<int, int>> nextInputCell(bool forward) const;
    template <class F>
    void forAddressed(F f) const;

    int maxRows_ = 500, maxCols_ = 500;
    int headerRows_ = 1;
    int col_ = 1, row_ = 1, col2_ = 1, row2_ = 1;
    bool blockMode_ = false;
    int activeCol_ = 1, activeRow_ = 1;
    bool inLeaveCell_ = false;
    bool movedDuringLeave_ = false;
    // A change of the active cell whose LeaveCell has not run yet.
    bool leavePending_ = false;
    // Raises LeaveCell for the active cell; true when it was cancelled or
    // its handler moved the active cell.
    bool raiseLeaveCell(int newCol, int newRow);
    CellTexts cells_{SpreadHeader};
    Format sheet_;
    std::map<int, Format> colFormats_, rowFormats_;
    std::map<Key, Format> cellFormats_;
    std::map<int, bool> colHidden_, rowHidden_;
    std::map<int, double> colWidth_, rowHeight_;
    std::map<int, std::string> colIds_, dataFields_;
    std::vector<Span> spans_;
    int colsFrozen_ = 0, rowsFrozen_ = 0;
    std::map<int, bool> sortAscending_;  // by column: the order its header click applied last
    bool reDraw_ = true;
    bool processTab_ = false;
    bool editing_ = false;
    bool tellsRefusedNumbers_ = true;
    std::map<int, std::pair<int, bool>> textLimits_;  // by column: length, in bytes
    bool editBegunForPaste_ = false;
    CellPlaces cellPlaces_;
    // The cell editor's window over the active cell.
    void placeEditor();
    std::string editBefore_;
    EditBuffer edit_;
    std::shared_ptr<GridCellEditor> editor_;
};

}  // namespace ui
