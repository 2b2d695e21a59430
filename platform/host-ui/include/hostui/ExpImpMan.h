#pragma once
// The host's import and export manager ("ZarExpImp80.ExpImpMan"): a window
// describes its columns and the number of rows, then Export asks the user
// for a file in the dialog host's save dialog and writes the captions and
// every row to it, tab-separated, in UTF-8. The rows come from the caller:
// for each row r (1 to Rows) the manager raises LoadData(r, rowData), and
// the listener puts the cells into rowData (a Lumo dictionary) under the
// column numbers 1 to Cols.
//
//   auto man = automation::CreateObject("ZarExpImp80.ExpImpMan");
//   man->events().connect("LoadData", [&](std::span<automation::Variant> a) {
//       automation::objectOf(a[1]).let("Item", 1, cellText(a[0].toLong(), 1)); ... });
//   man->let("Cols", 2); man->let("Rows", 10);
//   man->let("ColCaption", 1, "卡号"); man->let("ColType", 1, 10); man->let("ColWidth", 1, 255); ...
//   bool written = man->call("Export", "升级的会员卡", byRef(a), byRef(b)).toBool();
//
// Export answers False when the user cancels the dialog (nothing is
// written), True when the file was written. A file that cannot be written
// raises error 75 with the path and the system's reason, and nothing of it
// is left behind. The cells are written for a spreadsheet to open
// (workbook/DelimitedRows.h): a column of the kind NumberColumn (7), or a
// cell given as a number, holds numbers; every other cell is a text, kept a
// text where a spreadsheet would take it as a formula; tabs and line breaks
// inside a cell become blanks (they would break the row).
#include <cstdint>
#include <map>
#include <string>

#include "automation/ClassInfo.h"

namespace hostui {

class ExpImpMan : public automation::Object {
public:
    // The column kind of numbers (the windows give 10 to texts).
    static constexpr int32_t NumberColumn = 7;

    const automation::ClassInfo& classInfo() const override;

    int32_t cols() const { return cols_; }
    void setCols(int32_t v) { cols_ = v < 0 ? 0 : v; }
    int32_t rows() const { return rows_; }
    void setRows(int32_t v) { rows_ = v < 0 ? 0 : v; }
    std::string colCaption(int32_t col) const;
    void setColCaption(int32_t col, std::string caption) { captions_[col] = std::move(caption); }
    int32_t colType(int32_t col) const;
    void setColType(int32_t col, int32_t kind) { kinds_[col] = kind; }
    int32_t colWidth(int32_t col) const;
    void setColWidth(int32_t col, int32_t width) { widths_[col] = width; }

    bool exportData(const std::string& title, automation::Variant& first, automation::Variant& second);
    // Writes to the given file without a dialog (what Export does once the
    // user has chosen it).
    void writeFile(const std::string& path);

private:
    bool exportMember(const std::string& title, automation::Variant& first, automation::Variant& second) {
        return exportData(title, first, second);
    }
    int32_t cols_ = 0, rows_ = 0;
    std::map<int32_t, std::string> captions_;
    std::map<int32_t, int32_t> kinds_, widths_;
};

void registerExpImpMan();

}  // namespace hostui
