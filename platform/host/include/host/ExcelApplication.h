#pragma once
// "Excel.Application": the host's stand-in for the spreadsheet program that
// the components drive late-bound to hand a list to the user. Workbooks are
// real .xlsx files (platform/workbook): when the application is made
// visible, every workbook not yet saved is handed to the user as
// host/WorkbookHandover.h says (saved whole in the workbook folder, opened
// with the configured spreadsheet program, its path told).
//
//     auto excel = automation::CreateObject("Excel.Application");
//     auto book = excel->get("Workbooks").toObject()->call("Add").toObject();
//     auto sheet = book->get("Worksheets").toObject()->get("Item", 1).toObject();
//     sheet->get("Cells", 1, 1).toObject()->let("Value", "仓库");
//     excel->let("Visible", true);      // hands over Book1-<time>.xlsx
//
// Members: Application.Version ("16.0"), Visible, Workbooks, DisplayAlerts,
// ScreenUpdating, Quit; Workbooks.Add, Count, Item; Workbook.Worksheets
// (also Sheets), SaveAs, Close, FullName, Name; Worksheets.Count, Item (by
// number or name), Add; Worksheet.Cells(row, col), Range(a[, b]) with cells
// or "A1"/"A1:C3" addresses, Columns([col]), Rows([row]), Activate, Name;
// Range.Value (default), Text, NumberFormat, NumberFormatLocal, Font.Size,
// Font.Bold, HorizontalAlignment, VerticalAlignment (Excel's numbers),
// Merge, Borders.LineStyle, ColumnWidth, RowHeight, AutoFit, Row, Column.
// A file that cannot be written raises error 1004 with the reason.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"

namespace host {

struct ExcelBook;

class ExcelApplication : public automation::Object {
public:
    ExcelApplication();
    ~ExcelApplication() override;

    std::string version() const { return "16.0"; }
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    automation::ObjectPtr workbooks();
    bool displayAlerts() const { return true; }
    void setDisplayAlerts(bool) {}
    bool screenUpdating() const { return true; }
    void setScreenUpdating(bool) {}
    void quit();

    const automation::ClassInfo& classInfo() const override;

    static std::filesystem::path exportFolder();

private:
    std::shared_ptr<std::vector<std::shared_ptr<ExcelBook>>> books_;
    bool visible_ = false;
};

void registerExcel();

}  // namespace host
