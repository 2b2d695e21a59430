// Copying a grid into a new Excel workbook, late-bound through
// "Excel.Application" as any spreadsheet automation would take it.
#include <utility>
#include <vector>

#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "host/FailureCauses.h"
#include "modPublic.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"
#include "ui/SpreadGrid.h"
#include "ui/Types.h"

namespace QelBusinessExchange {

namespace {

using automation::ObjectPtr;
using automation::Variant;

ObjectPtr objOf(const Variant& v) { return v.toObject(); }

ObjectPtr cells(const ObjectPtr& sheet, int32_t row, int32_t col) { return objOf(sheet->get("Cells", row, col)); }

// The two corners are passed as cell objects, both counted from 1 and both included.
ObjectPtr range(const ObjectPtr& sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
    return objOf(sheet->get("Range", Variant(cells(sheet, row1, col1)), Variant(cells(sheet, row2, col2))));
}

// Grid alignments (left, right, centre) as Excel's: 2 left, 4 right, 3 centre.
int32_t excelHAlign(int32_t grid) { return grid == 1 ? 4 : grid == 2 ? 3 : 2; }
// (top, bottom, centre) as Excel's: 1 top, 3 bottom, 2 centre.
int32_t excelVAlign(int32_t grid) { return grid == 1 ? 3 : grid == 2 ? 2 : 1; }

}  // namespace

// Builds the sheet in a hidden Excel and shows it only when complete. True means the new workbook
// is open before the user, not that it was saved; false means the reason has already been told in
// a message. The order of the steps matters: text format before values, and column alignment
// before that of title and headers.
bool ExportSpreadToExcel(ui::SpreadGrid& grid, bool colHeaders, bool rowHeaders, bool hiddenRows, bool hiddenCols,
                         const std::string& title, bool alignment, bool fitColumns, int32_t maxColWidth) {
    ObjectPtr excel;
    try {
        excel = automation::CreateObject("Excel.Application");
    } catch (const automation::AutomationError&) {
        ui::MsgBox("不能打开 Microsoft Excel 程序，请确定是否已正确安装了。", ui::vbInformation, "提示");
        return false;
    }
    auto screen = ui::screen();
    ObjectPtr book, sheet;
    try {
        screen->setMousePointer(ui::vbHourglass);
        int32_t maxRows = 0, maxCols = 0;
        // The row and column limits depend on the Excel version, so they are asked for before the
        // grid is measured.
        GetExcelLimits(excel->get("Version").toString(), maxRows, maxCols);

        // With a title, one header row and three data rows of which the second is hidden and left
        // out, rowMap is -1, -1000, 1, 3: four output rows.
        std::vector<int32_t> rowMap, colMap;  // output index - 1 -> grid index
        const bool withTitle = !title.empty();
        // Only holds the place of output row 1; the copying loop starts below it and the title is
        // written separately.
        if (withTitle) rowMap.push_back(-1);
        if (colHeaders)
            for (int32_t n = 0; n < grid.colHeaderRows(); ++n) rowMap.push_back(n - 1000);
        const int32_t firstData = static_cast<int32_t>(withTitle ? 2 : 1);
        for (int32_t r = 1; r <= grid.maxRows(); ++r)
            if (hiddenRows || !grid.rowHidden(r)) rowMap.push_back(r);
        if (rowHeaders) colMap.push_back(-1000);
        for (int32_t c = 1; c <= grid.maxCols(); ++c)
            if (hiddenCols || !grid.colHidden(c)) colMap.push_back(c);
        const int32_t rows = static_cast<int32_t>(rowMap.size());
        const int32_t cols = static_cast<int32_t>(colMap.size());
        // Used before a workbook is added, so a grid that is too large leaves nothing half filled.
        // Excel is let go here if it is not visible, and the pointer is put back.
        auto refuse = [&](const std::string& text) {
            ui::MsgBox(text, ui::vbExclamation, "警告");
            if (!excel->get("Visible").toBool()) excel.reset();
            screen->setMousePointer(0);
            return false;
        };
        if (rows > maxRows)
            return refuse("要导出的数据总行数(" + std::to_string(rows) + ")大于系统中Excel所允许的最大行数(" +
                          std::to_string(maxRows) + ")。操作取消。");
        if (cols > maxCols)
            return refuse("要导出的数据总列数(" + std::to_string(cols) + ")大于系统中Excel所允许的最大列数(" +
                          std::to_string(maxCols) + ")。操作取消。");

        book = objOf(objOf(excel->get("Workbooks"))->call("Add"));
        ObjectPtr sheets = objOf(book->get("Worksheets"));
        int32_t count = sheets->get("Count").toLong();
        // Takes the last sheet of the new workbook, or adds one if it has none.
        sheet = count == 0 ? objOf(sheets->call("Add")) : objOf(sheets->get("Item", count));
        // An empty grid still gives a range of one cell, since Excel has no row or column 0.
        const int32_t lastRow = std::max(rows, 1), lastCol = std::max(cols, 1);
        // The text format must be set before the values go in; otherwise Excel would turn a code
        // such as 00123 into the number 123.
        range(sheet, 1, 1, lastRow, lastCol)->let("NumberFormatLocal", std::string("@"));
        for (int32_t r = firstData; r <= rows; ++r) {
            int32_t gridRow = rowMap[r - 1];
            for (int32_t c = 1; c <= cols; ++c) {
                int32_t gridCol = colMap[c - 1];
                // Header codes address the grid's header row and column.
                int32_t row = gridRow <= -1000 ? 0 : gridRow;
                int32_t col = gridCol <= -1000 ? 0 : gridCol;
                cells(sheet, r, c)->let("Value", GetSpreadText(grid, row, col));
            }
        }
        // With a title alone, rows is 1 and firstData is 2, so there is nothing below the title to
        // size.
        if (rows >= firstData)
            objOf(range(sheet, firstData, 1, lastRow, lastCol)->get("Font"))->let("Size", grid.font().getSize());
        if (alignment) {
            for (int32_t c = 1; c <= cols; ++c) {
                // Row -1 together with a column addresses the whole grid column, so one alignment
                // is read per column and given to the whole Excel column.
                grid.setCol(colMap[c - 1] <= -1000 ? 0 : colMap[c - 1]);
                grid.setRow(-1);
                ObjectPtr column = objOf(sheet->get("Columns", c));
                column->let("HorizontalAlignment", excelHAlign(grid.addressedFormat("TypeHAlign").toLong()));
                column->let("VerticalAlignment", excelVAlign(grid.addressedFormat("TypeVAlign").toLong()));
            }
        }
        if (withTitle) {
            // Comes after the column alignment, which also covers row 1 and would otherwise undo
            // the centring.
            cells(sheet, 1, 1)->let("Value", title);
            ObjectPtr titleRow = range(sheet, 1, 1, 1, lastCol);
            titleRow->call("Merge");
            ObjectPtr font = objOf(titleRow->get("Font"));
            font->let("Size", int32_t{20});
            font->let("Bold", true);
            titleRow->let("HorizontalAlignment", int32_t{3});
            titleRow->let("VerticalAlignment", int32_t{2});
        }
        if (colHeaders && grid.colHeaderRows() > 0) {
            // The headers start right below the title: with a title and two header rows this is
            // rows 2 to 3, without a title rows 1 to 2.
            ObjectPtr headers = range(sheet, firstData, 1, firstData + grid.colHeaderRows() - 1, lastCol);
            headers->let("HorizontalAlignment", int32_t{3});
            headers->let("VerticalAlignment", int32_t{2});
            objOf(headers->get("Font"))->let("Bold", true);
        }
        objOf(range(sheet, 1, 1, lastRow, lastCol)->get("Borders"))->let("LineStyle", int32_t{1});
        if (fitColumns) objOf(sheet->get("Columns"))->call("AutoFit");
        else objOf(sheet->get("Rows"))->let("RowHeight", int32_t{15});
        // Runs after the automatic fit, so that only columns left wider than the limit are
        // narrowed; a limit of 0 or less means none.
        if (maxColWidth > 0) {
            for (int32_t c = 1; c <= cols; ++c) {
                ObjectPtr column = objOf(sheet->get("Columns", c));
                if (column->get("ColumnWidth").toDouble() > maxColWidth) column->let("ColumnWidth", maxColWidth);
            }
        }
        screen->setMousePointer(0);
        sheet->call("Activate");
        // Left to the end so that the user does not see or touch the sheet while it is being
        // filled.
        excel->let("Visible", true);
        return true;
    } catch (...) {
        // The error is captured first, before releasing the objects can disturb it; the references
        // are then dropped from the sheet up to Excel itself, and the pointer is restored before
        // the message appears.
        auto error = automation::TrapError();
        sheet.reset();
        book.reset();
        excel.reset();
        screen->setMousePointer(0);
        ui::MsgBox(host::toldFailure(error), ui::vbExclamation, "错误");
        return false;
    }
}

}  // namespace QelBusinessExchange
