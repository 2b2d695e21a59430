// The spreadsheet grid's members for late-bound callers.
#include <algorithm>
#include "automation/ClassInfo.h"
#include "ui/SpreadGrid.h"

namespace ui {

namespace {

using automation::ClassInfo;
using Member = ClassInfo::Member;

// Registers one property whose callbacks take the grid itself. The class table calls members on a
// plain automation::Object, so get and let are wrapped in lambdas that cast first. indexArgs is
// both the least and the greatest argument count: 0 makes a plain property, 1 one like
// ColWidth(col) that needs exactly one index.
void addProperty(ClassInfo& info, const std::string& name, std::function<Variant(SpreadGrid&, std::span<Variant>)> get,
                 std::function<void(SpreadGrid&, std::span<Variant>, const Variant&)> let, int indexArgs = 0) {
    Member m;
    m.name = name;
    m.minArgs = indexArgs;
    m.maxArgs = indexArgs;
    // The cast is unchecked. It holds because these members are registered only in SpreadGrid's
    // own table, so o has to be a SpreadGrid. get is captured by value, as the member outlives
    // this call.
    m.call = [get](automation::Object& o, std::span<Variant> a) { return get(static_cast<SpreadGrid&>(o), a); };
    // With an empty let, m.let stays unset rather than wrapping a function that would throw
    // std::bad_function_call when called.
    if (let)
        m.let = [let](automation::Object& o, std::span<Variant> i, const Variant& v) {
            let(static_cast<SpreadGrid&>(o), i, v);
        };
    info.add(std::move(m));
}

// Properties that apply to the addressed cells (Col/Row/Col2/Row2).
const char* const addressedNames[] = {
    "CellType",
    "Lock",
    "CellTag",
    "ForeColor",
    "BackColor",
    "FontBold",
    "FontItalic",
    "FontName",
    "FontSize",
    "FontUnderline",
    "TypeNumberDecPlaces",
    "TypeNumberMin",
    "TypeNumberMax",
    "TypeNumberShowSep",
    "TypeNumberLeadingZero",
    "TypeNumberNegStyle",
    "TypeIntegerMin",
    "TypeIntegerMax",
    "TypeFloatDecimalPlaces",
    "TypeFloatMin",
    "TypeFloatMax",
    "TypeFloatSeparator",
    "TypeComboBoxList",
    "TypeComboBoxIndex",
    "TypeComboBoxCurSel",
    "TypeComboBoxEditable",
    "TypeEditMultiLine",
    "TypeEditCharSet",
    "TypeEditCharCase",
    "TypeMaxEditLen",
    "TypeHAlign",
    "TypeVAlign",
    "TypeCheckCenter",
    "TypeCheckText",
    "TypeCheckType",
    "TypeDateFormat",
    "TypeDateCentury",
    "TypeDateSeparator",
    "TypeDateMin",
    "TypeDateMax",
    "TypePictCenter",
    "TypePictStretch",
    "TypePictPicture",
    "TypeButtonText",
    "TypeButtonType",
    "TypeSpin",
    "TypeTextWordWrap",
    "CellBorderColor",
    "CellBorderStyle",
    "CellBorderType",
    "Formula",
    "ColMerge",
    "RowMerge",
    "UserData",
};

// Settings of the whole sheet: LockBackColor, LockForeColor and Protect
// colour the locked cells (SpreadGrid::cellBackColor); the others are
// look-only, kept without effect.
const char* const sheetNames[] = {
    "GridColor",
    "GridShowHoriz",
    "GridShowVert",
    "GridSolid",
    "ShadowColor",
    "ShadowDark",
    "ShadowText",
    "LockBackColor",
    "LockForeColor",
    "SelBackColor",
    "SelForeColor",
    "SelModeIndex",
    "SelectBlockOptions",
    "OperationMode",
    "UserResize",
    "UserColAction",
    "ScrollBars",
    "ScrollBarExtMode",
    "DisplayRowHeaders",
    "DisplayColHeaders",
    "EditEnterAction",
    "EditModePermanent",
    "EditModeReplace",
    "RetainSelBlock",
    "ActiveCellHighlightStyle",
    "MaxTextColWidth",
    "MaxTextRowHeight",
    "Protect",
    "AutoCalc",
    "RowHeaderDisplay",
    "ColHeaderDisplay",
    "UnitType",
    "NoBorder",
    "VisibleRows",
    "VisibleCols",
    "ButtonDrawMode",
    "ArrowsExitEditMode",
    "MoveActiveOnFocus",
    "CursorStyle",
    "CursorType",
    "AutoSize",
    "AllowDragDrop",
    "AllowCellOverflow",
    "AllowMultiBlocks",
    "AllowUserFormulas",
    "Appearance",
    "BorderStyle",
    "PrintJobName",
    "PrintOrientation",
    "PrintGrid",
    "PrintColHeaders",
    "PrintRowHeaders",
    "PrintHeader",
    "PrintFooter",
    "TextTip",
    "TextTipDelay",
    "TypeAutoNumbering",
    "SelectionMode",
    "ScrollBarShowMax",
    "ColHeadersShow",
    "RowHeadersShow",
    "StartingColNumber",
    "StartingRowNumber",
    "FontStrikethru",
    "EditModeFormat",
};

}  // namespace

// Builds the member table on the first call and hands the same one to every grid afterwards. For
// that reason no callback may capture this or any state of one grid: each gets its grid as a
// parameter. Most entries bind straight to a SpreadGrid method; the lambdas are for members that
// need a loop, a conversion or a change of address first.
const automation::ClassInfo& SpreadGrid::classInfo() const {
    static const ClassInfo info = [] {
        ClassInfo i("fpSpread");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<SpreadGrid> c(i);
        c.property("MaxRows", &SpreadGrid::maxRows, &SpreadGrid::setMaxRows);
        c.property("MaxCols", &SpreadGrid::maxCols, &SpreadGrid::setMaxCols);
        // Without a setter the property is registered for reading only, as are DataColCnt,
        // EditHWnd, ActiveCol and ActiveRow below.
        c.property("DataRowCnt", &SpreadGrid::dataRowCnt);
        c.property("DataColCnt", &SpreadGrid::dataColCnt);
        c.property("ColHeaderRows", &SpreadGrid::colHeaderRows, &SpreadGrid::setColHeaderRows);
        c.property("Col", &SpreadGrid::col, &SpreadGrid::setCol);
        c.property("Row", &SpreadGrid::row, &SpreadGrid::setRow);
        c.property("Col2", &SpreadGrid::col2, &SpreadGrid::setCol2);
        c.property("Row2", &SpreadGrid::row2, &SpreadGrid::setRow2);
        c.property("BlockMode", &SpreadGrid::blockMode, &SpreadGrid::setBlockMode);
        c.property("EditHWnd", &SpreadGrid::editWindow);
        c.property("EditMode", &SpreadGrid::editing, &SpreadGrid::setEditMode);
        c.property("ActiveCol", &SpreadGrid::activeCol);
        c.property("ActiveRow", &SpreadGrid::activeRow);
        c.method("SetActiveCell", &SpreadGrid::setActiveCell);
        // Gives its result twice: the cell's text goes into the caller's third argument, and the
        // return value says whether that text is non-empty. Only the upper bounds are tested here:
        // with MaxCols 5, column 6 gives an empty string and False without asking getText, while a
        // column or row of 0 or less is passed on to it.
        c.raw("GetText", 3, 3, [](SpreadGrid& s, std::span<Variant> a) {
            int col = a[0].toLong(), row = a[1].toLong();
            bool inside = col <= s.maxCols() && row <= s.maxRows();
            a[2] = Variant(inside ? s.getText(col, row) : std::string());
            return Variant(inside && !a[2].str().empty());
        });
        // The value is handed on as the Variant it came as, so setText sees its type and not just
        // its text.
        c.raw("SetText", 3, 3, [](SpreadGrid& s, std::span<Variant> a) {
            s.setText(a[0].toLong(), a[1].toLong(), a[2]);
            return Variant();
        });
        c.property("Text", &SpreadGrid::text, &SpreadGrid::setAddressedText).asDefault();
        c.property("Value", &SpreadGrid::value, &SpreadGrid::setAddressedValue);
        // All these names share one pair of callbacks that pass the name on to addressedFormat and
        // setAddressedFormat. A new cell property of this kind needs only its name in the list.
        for (const char* name : addressedNames) {
            // Copied into a string that both lambdas capture by value, since they are called long
            // after the loop has ended.
            std::string n = name;
            addProperty(
                i, n, [n](SpreadGrid& s, std::span<Variant>) { return s.addressedFormat(n); },
                [n](SpreadGrid& s, std::span<Variant>, const Variant& v) { s.setAddressedFormat(n, v); });
        }
        // Sheet settings use the same storage as cell formats, under the address Col = -1, Row =
        // -1. The callbacks move the grid's address there and back, so a caller that has set Col
        // and Row finds them unchanged.
        for (const char* name : sheetNames) {
            std::string n = name;
            addProperty(
                i, n,
                [n](SpreadGrid& s, std::span<Variant>) {
                    int col = s.col(), row = s.row();
                    s.setCol(-1);
                    s.setRow(-1);
                    // Read into a local before the address goes back; after the two calls below,
                    // the same question would be about the caller's own cell.
                    Variant v = s.addressedFormat(n);
                    s.setCol(col);
                    s.setRow(row);
                    return v;
                },
                [n](SpreadGrid& s, std::span<Variant>, const Variant& v) {
                    int col = s.col(), row = s.row();
                    // Block mode is saved along with the address, since a write in block mode
                    // would reach as far as Col2 and Row2 and not just the sheet's entry.
                    bool block = s.blockMode();
                    s.setCol(-1);
                    s.setRow(-1);
                    s.setBlockMode(false);
                    s.setAddressedFormat(n, v);
                    s.setCol(col);
                    s.setRow(row);
                    // Block mode comes back last, once Col and Row are the caller's again.
                    s.setBlockMode(block);
                });
        }
        // Reading tells about the column in Col alone, while writing in block mode covers every
        // column from Col to Col2.
        addProperty(
            i, "ColHidden", [](SpreadGrid& s, std::span<Variant>) { return Variant(s.colHidden(s.col())); },
            [](SpreadGrid& s, std::span<Variant>, const Variant& v) {
                int from = s.col(), to = s.blockMode() ? s.col2() : s.col();
                // The ends may come in either order: Col = 5 with Col2 = 3 sets columns 3, 4 and
                // 5. Outside block mode both ends are Col and the loop runs once.
                for (int k = std::min(from, to); k <= std::max(from, to); ++k) s.setColHidden(k, v.toBool());
            });
        // The same rule as ColHidden, for the rows from Row to Row2.
        addProperty(
            i, "RowHidden", [](SpreadGrid& s, std::span<Variant>) { return Variant(s.rowHidden(s.row())); },
            [](SpreadGrid& s, std::span<Variant>, const Variant& v) {
                int from = s.row(), to = s.blockMode() ? s.row2() : s.row();
                for (int k = std::min(from, to); k <= std::max(from, to); ++k) s.setRowHidden(k, v.toBool());
            });
        // ColID and DataField belong to the column in Col; unlike ColHidden they take no notice of
        // block mode, so a write changes that one column.
        addProperty(
            i, "ColID", [](SpreadGrid& s, std::span<Variant>) { return Variant(s.colId(s.col())); },
            [](SpreadGrid& s, std::span<Variant>, const Variant& v) { s.setColId(s.col(), v.toString()); });
        addProperty(
            i, "DataField", [](SpreadGrid& s, std::span<Variant>) { return Variant(s.dataField(s.col())); },
            [](SpreadGrid& s, std::span<Variant>, const Variant& v) { s.setDataField(s.col(), v.toString()); });
        // The column comes as an index argument, so neither reading nor writing a width depends on
        // Col or changes it.
        addProperty(
            i, "ColWidth", [](SpreadGrid& s, std::span<Variant> a) { return Variant(s.colWidth(a[0].toLong())); },
            [](SpreadGrid& s, std::span<Variant> a, const Variant& v) {
                int col = a[0].toLong();
                // Index -1 stands for all columns when writing: with MaxCols = 3 it sets 1, 2 and
                // 3, and column 0 keeps its width. Reading has no such case and passes -1 to
                // colWidth.
                if (col == -1)
                    for (int k = 1; k <= s.maxCols(); ++k) s.setColWidth(k, v.toDouble());
                else s.setColWidth(col, v.toDouble());
            },
            1);
        // Here no index is treated specially: whatever row is given, -1 too, goes to setRowHeight
        // as it is.
        addProperty(
            i, "RowHeight", [](SpreadGrid& s, std::span<Variant> a) { return Variant(s.rowHeight(a[0].toLong())); },
            [](SpreadGrid& s, std::span<Variant> a, const Variant& v) { s.setRowHeight(a[0].toLong(), v.toDouble()); },
            1);
        c.method("GetColFromID", &SpreadGrid::getColFromId);
        c.property("ColsFrozen", &SpreadGrid::colsFrozen, &SpreadGrid::setColsFrozen);
        c.property("RowsFrozen", &SpreadGrid::rowsFrozen, &SpreadGrid::setRowsFrozen);
        c.property("ReDraw", &SpreadGrid::reDraw, &SpreadGrid::setReDraw);
        c.property("ProcessTab", &SpreadGrid::processTab, &SpreadGrid::setProcessTab);
        c.method("AddCellSpan", &SpreadGrid::addCellSpan);
        c.method("RemoveCellSpan", &SpreadGrid::removeCellSpan);
        c.method("InsertRows", &SpreadGrid::insertRows);
        c.method("DeleteRows", &SpreadGrid::deleteRows);
        c.method("InsertCols", &SpreadGrid::insertCols);
        c.method("DeleteCols", &SpreadGrid::deleteCols);
        c.raw("ClearRange", 5, 5, [](SpreadGrid& s, std::span<Variant> a) {
            s.clearRange(a[0].toLong(), a[1].toLong(), a[2].toLong(), a[3].toLong(), a[4].toBool());
            return Variant();
        });
        // Assigning the property runs setAction with the value; there is nothing to read back.
        c.writeOnly("Action", &SpreadGrid::setAction);
        // The optional argument is accepted so that calls with it succeed, but its value is not
        // used. The result is True whenever printSheet returns without throwing.
        c.raw("PrintSheet", 0, 1, [](SpreadGrid& s, std::span<Variant>) {
            s.printSheet(false);
            return Variant(true);
        });
        return i;
    }();
    return info;
}

}  // namespace ui
