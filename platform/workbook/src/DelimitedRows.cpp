#include "workbook/DelimitedRows.h"

#include <algorithm>

namespace workbook {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a spreadsheet takes a text that starts so as a formula (a tab or
// a carriage return it drops first).
bool takenAsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// One to three digits, then groups of three after commas; or digits alone.
bool wholeDigits(std::string_view digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return isDigit(c) || c == ','; }))
        return false;
    const size_t first = digits.find(',');
    if (first == std::string_view::npos) return true;
    if (first == 0 || first > 3 || (digits.size() - first) % 4 != 0) return false;
    for (size_t at = first; at < digits.size(); at += 4)
        if (digits[at] != ',' || digits.substr(at + 1, 3).find(',') != std::string_view::npos) return false;
    return true;
}

// Whether the cell is written with the apostrophe that keeps it a text: a
// figure of a number column is no formula, whatever its sign.
bool needsMark(std::string_view text, CellKind kind) {
    return takenAsFormula(text) && !(kind == CellKind::Number && isPlainNumber(text));
}

}  // namespace

std::string exportedCell(std::string_view text, CellKind kind) {
    std::string cell;
    if (needsMark(text, kind)) cell += '\'';
    cell += text;
    return cell;
}

bool isPlainNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const size_t point = text.find('.');
    if (!wholeDigits(text.substr(0, point))) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view places = text.substr(point + 1);
    return !places.empty() && std::all_of(places.begin(), places.end(), isDigit);
}

std::string onOneLine(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return line;
}

// Written straight into the rows, without a copy of the cell: an export of
// a million rows writes ten million cells.
void DelimitedRows::add(std::string_view text, CellKind kind) {
    if (rowBegun_) out_ += separator_ == Separator::Comma ? ',' : '\t';
    rowBegun_ = true;
    const bool mark = needsMark(text, kind);
    const bool comma = separator_ == Separator::Comma;
    const bool quoted =
        comma ? text.find_first_of(",\"\r\n") != std::string_view::npos : !mark && text.starts_with('"');
    if (quoted) out_ += '"';
    if (mark) out_ += '\'';
    if (!quoted && comma) {
        out_ += text;
        return;
    }
    for (char c : text) {
        if (!comma && (c == '\t' || c == '\r' || c == '\n')) c = ' ';
        if (quoted && c == '"') out_ += '"';
        out_ += c;
    }
    if (quoted) out_ += '"';
}

void DelimitedRows::endRow() {
    out_ += separator_ == Separator::Comma ? "\r\n" : "\n";
    rowBegun_ = false;
}

}  // namespace workbook
