#pragma once
// The rows of a text file for a person to open in a spreadsheet program: CSV
// or text with tab-separated columns. Every export of the program that
// writes such a file writes its cells here, so that what leaves the program
// is read as it was meant: a text stays a text, a number stays a number.
//
//     workbook::DelimitedRows csv(workbook::Separator::Comma);
//     csv.add("姓名");
//     csv.add("余额");
//     csv.endRow();
//     csv.add("=SUM(1+2)");                          // '=SUM(1+2): shown, never run
//     csv.add("-12.50", workbook::CellKind::Number);  // -12.50: a number, its sign no formula
//     csv.endRow();
//     sys::replaceFileWith(path, csv.rows());
//
// A spreadsheet takes a cell that starts with "=", "+", "-" or "@" (or with a
// tab or a carriage return before one) as a formula, which may fetch a link
// or start a program. Such a text gets a leading apostrophe, the mark by
// which spreadsheet programs keep a cell as text. Whether a cell is a number
// is said by its column's type, never guessed from its first character: a
// number cell whose text is not a plain number (a figure with a word beside
// it, a formula) is written as a text.
//
// CSV: a field holding a comma, a quote or a line break is quoted, its quotes
// doubled; lines end CR LF. Tab-separated: tabs and line breaks inside a cell
// become blanks (they would break the row), and a field that starts with a
// quote, which a spreadsheet reads as quoted, is quoted; lines end LF.
#include <string>
#include <string_view>

namespace workbook {

enum class Separator { Comma, Tab };
enum class CellKind { Text, Number };

// A cell as a text export writes it, before any quoting: a number cell that
// is a plain number as it stands; any other with the leading apostrophe
// where a spreadsheet would take it as a formula.
std::string exportedCell(std::string_view text, CellKind kind);
// Whether `text` is a plain number: a minus sign or none, digits (in groups
// of three between commas, or not), then a point and digits or none:
// "-12.50", "1,234.5", not "+5", "1e5" or ".5".
bool isPlainNumber(std::string_view text);
// `text` with its tabs and line breaks as blanks: a cell on one line of a
// table.
std::string onOneLine(std::string_view text);

class DelimitedRows {
public:
    explicit DelimitedRows(Separator separator) : separator_(separator) {}

    void add(std::string_view cell, CellKind kind = CellKind::Text);
    void endRow();

    // The rows ended so far, and the cells of the one begun.
    const std::string& rows() const { return out_; }

private:
    Separator separator_;
    std::string out_;
    bool rowBegun_ = false;
};

}  // namespace workbook
