#pragma once
// A spreadsheet workbook held in memory: sheets of text and number cells
// with their fonts, alignments, borders, merged blocks, comments, column
// widths, column formats and row heights, saved as an .xlsx file
// (workbook/Reading.h reads one back).
//
//     workbook::Workbook book;
//     workbook::Worksheet& sheet = book.addSheet();          // "Sheet1"
//     sheet.setText(1, 1, "仓库");                            // rows and columns from 1
//     sheet.style(1, 1).bold = true;
//     sheet.merge(1, 1, 1, 3);
//     sheet.setNumber(2, 7, 12.5);                            // a number cell
//     sheet.setComment(1, 1, "商品编号，必填项，字符");        // hidden, sized to its text
//     book.save("/tmp/list.xlsx");                            // throws WorkbookError
//
// Rows and columns count from 1; a cell is made when it is first written or
// styled. Texts are UTF-8. The cells are kept row by row, each row's in
// column order, so that a sheet of many thousand rows read or filled row by
// row costs an allocation a row, not one a cell. Saving writes a temporary file beside the target
// and renames it, so the target is the whole workbook or untouched.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workbook {

class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Top, Center };

struct CellStyle {
    double fontSize = 11;
    bool bold = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool border = false;
    bool textFormat = false;  // the number format "@": the cell shows its text as typed
    friend bool operator<(const CellStyle& a, const CellStyle& b);
    friend bool operator==(const CellStyle& a, const CellStyle& b) = default;
};

struct Cell {
    std::string text;              // what the cell shows (a number: its general form)
    std::optional<double> number;  // set for a number cell
    CellStyle style;
};

// A cell of a row with its column.
struct ColumnCell {
    int col;
    Cell cell;
};

// The cells of one row, in column order, as a sheet or a reading holds them
// (valid while the row is not changed).
class RowCells {
public:
    RowCells() = default;
    RowCells(const ColumnCell* first, const ColumnCell* last) : first_(first), last_(last) {}
    const ColumnCell* begin() const { return first_; }
    const ColumnCell* end() const { return last_; }
    bool empty() const { return first_ == last_; }
    // The cell of the column; none when the row holds none there.
    const Cell* find(int col) const;

private:
    const ColumnCell* first_ = nullptr;
    const ColumnCell* last_ = nullptr;
};

struct Block {
    int firstRow, firstCol, lastRow, lastCol;
};

class Worksheet {
public:
    static constexpr double kDefaultColumnWidth = 8.43;  // characters
    static constexpr double kDefaultRowHeight = 15;      // points

    explicit Worksheet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A text cell: saved as a string, never as a formula, whatever it starts with.
    void setText(int row, int col, std::string text);
    // A number cell; it shows the number in the general format.
    void setNumber(int row, int col, double value);
    // A number read from a file as `written`: the same, taking the written
    // text as it stands where it is already the general form.
    void setNumber(int row, int col, double value, std::string_view written);
    std::string text(int row, int col) const;
    // A comment on the cell, hidden until the user points at the cell.
    void setComment(int row, int col, std::string text);
    std::string comment(int row, int col) const;
    const std::map<std::pair<int, int>, std::string>& comments() const { return comments_; }
    // The style of every cell not styled itself (and of the empty cells the
    // user fills in later): e.g. the text format on the whole sheet.
    CellStyle& sheetStyle() { return sheetStyle_; }
    const CellStyle& sheetStyle() const { return sheetStyle_; }
    // A column's own style (the column's format in the spreadsheet), made
    // from the sheet style when first asked for: the cells made in the
    // column afterwards, and those the user fills in later, take it in place
    // of the sheet style. Cells already made keep their own.
    CellStyle& columnStyle(int col);
    const CellStyle* findColumnStyle(int col) const;
    const std::map<int, CellStyle>& columnStyles() const { return columnStyles_; }
    // The cell's style, made from the column's or the sheet's when the cell is new.
    // It and what find() returns hold until another cell of the row is made.
    CellStyle& style(int row, int col);
    // The cell, made as style() makes it when new; it holds as style()'s does.
    Cell& cell(int row, int col) { return cellAt(row, col); }
    const Cell* find(int row, int col) const;
    // The cells of a row (none beyond the last).
    RowCells row(int row) const;
    // Each cell, row by row and in column order within a row.
    void forEachCell(const std::function<void(int row, int col, const Cell& cell)>& visit) const;
    // Drops the cells of a row once they are read, so that a sheet read row
    // by row holds one row at a time; the next row made takes over its room.
    void clearRow(int row);

    void setColumnWidth(int col, double characters);
    double columnWidth(int col) const;
    bool hasColumnWidth(int col) const { return columnWidths_.count(col) != 0; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;
    // Fits the column's width to its longest text (a Chinese character counts two).
    void autoFitColumn(int col);

    void merge(int firstRow, int firstCol, int lastRow, int lastCol);
    const std::vector<Block>& merged() const { return merged_; }

    // The last row and column holding a cell (0 when none).
    int lastRow() const;
    int lastCol() const;

private:
    static void check(int row, int col);
    using RowCell = ColumnCell;
    using Row = std::vector<RowCell>;  // in column order
    Cell& cellAt(int row, int col);
    const CellStyle& newCellStyle(int col) const;
    std::string name_;
    std::vector<Row> rows_;  // by row - 1; the last one holds a cell, unless rows were cleared
    Row spareRow_;           // the room of the row cleared last, empty

    std::map<std::pair<int, int>, std::string> comments_;
    CellStyle sheetStyle_;
    std::map<int, CellStyle> columnStyles_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
    std::vector<Block> merged_;
};

class Workbook {
public:
    // A new sheet at the end, named "Sheet<n>" unless a name is given.
    Worksheet& addSheet(std::string name = {});
    std::size_t sheetCount() const { return sheets_.size(); }
    Worksheet& sheet(std::size_t index) { return *sheets_.at(index); }  // from 0
    const Worksheet& sheet(std::size_t index) const { return *sheets_.at(index); }
    std::size_t activeSheet() const { return active_; }
    void setActiveSheet(std::size_t index);

    // Writes the workbook as an .xlsx file, replacing what is there.
    // Throws WorkbookError with the reason when it cannot be written.
    void save(const std::filesystem::path& file) const;

private:
    // Writes `file`; a failure names `shownAs`, the file the clerk asked for.
    void write(const std::filesystem::path& file, const std::filesystem::path& shownAs) const;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::size_t active_ = 0;
};

}  // namespace workbook
