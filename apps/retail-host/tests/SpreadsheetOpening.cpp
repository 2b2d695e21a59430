/*
 * Turns a file or its text into rows of typed cells for tests to compare. openedAsSpreadsheet
 * chooses by extension: workbook cells are typed from what the workbook holds, while other files
 * go through openedAsDelimited, which cuts fields and passes each to takenAs. openedAsColumns cuts
 * at runs of blanks instead and shares that same typing step. Nothing is kept between calls.
 */
#include "SpreadsheetOpening.h"

#include <fstream>
#include <iterator>

#include "workbook/DelimitedRows.h"
#include "workbook/Reading.h"

namespace hosttest {

Taken takenAs(const std::string& field) {
    if (field.starts_with('\'')) return {Taken::Text, field.substr(1)};
    // Numbers are tried before formulas, since a leading minus would otherwise turn "-5" into a
    // formula.
    if (workbook::isPlainNumber(field)) return {Taken::Number, field};
    const size_t first = field.find_first_not_of("\t\r ");
    if (first != std::string::npos && std::string("=+-@").find(field[first]) != std::string::npos)
        return {Taken::Formula, field};
    return {Taken::Text, field};
}

TakenRows openedAsDelimited(const std::string& text, char separator) {
    TakenRows rows;
    std::vector<Taken> row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    auto endField = [&] {
        row.push_back(takenAs(field));
        field.clear();
        wasQuoted = false;
    };
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c != '"') field += c;
            else if (at + 1 < text.size() && text[at + 1] == '"') field += text[++at];
            else quoted = false;
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            // Steps onto the LF so the pair ends one row, not two. A CR without LF stays in the
            // field.
            if (c == '\r') ++at;
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last line that has no line end: "a," still gives two cells, the second empty. After
    // a final LF both are empty, so no extra row appears.
    if (!field.empty() || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

TakenRows openedAsColumns(const std::string& text) {
    TakenRows rows;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        std::vector<Taken> row;
        for (size_t from = line.find_first_not_of(' '); from != std::string::npos;) {
            // A single blank belongs to the field: "ab c   d" gives "ab c" and "d".
            size_t gap = line.find("  ", from);
            row.push_back(takenAs(line.substr(from, gap == std::string::npos ? std::string::npos : gap - from)));
            from = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        }
        rows.push_back(std::move(row));
        at = end + 1;
    }
    return rows;
}

TakenRows openedAsSpreadsheet(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".xlsx") {
        const workbook::Workbook book = workbook::readFirstSheet(file);
        const workbook::Worksheet& sheet = book.sheet(0);
        TakenRows rows(static_cast<size_t>(sheet.lastRow()));
        sheet.forEachCell([&](int row, int col, const workbook::Cell& cell) {
            auto& cells = rows[static_cast<size_t>(row - 1)];
            // Rows grow only as far as their cells reach, and skipped columns become empty texts:
            // a lone cell in column 3 makes three cells.
            if (cells.size() < static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col));
            cells[static_cast<size_t>(col - 1)] = {cell.number ? Taken::Number : Taken::Text, cell.text};
        });
        return rows;
    }
    // Binary mode keeps CR LF as written. A file that can't be opened reads as empty text and
    // gives no rows.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return openedAsDelimited(text, extension == ".csv" ? ',' : '\t');
}

}  // namespace hosttest
