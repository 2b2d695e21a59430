/*
 * Turns cell addresses and row or column numbers into ExcelRange objects for one sheet of a
 * workbook. A worksheet object holds a shared book and a zero-based sheet index, so name,
 * activation and used size are looked up in the book on every call. Rows and columns count from 1
 * and are checked against 1048576 and 16384 here, before a range is made.
 */
#include "ExcelWorksheet.h"

#include <cctype>

#include "ExcelRange.h"
#include "automation/Error.h"

namespace host {

namespace {

struct At {
    int row = 0, col = 0;
};

// Error 1004 carries the address as the caller wrote it.
[[noreturn]] void badAddress(const std::string& address) {
    automation::raise(1004, "Excel.Worksheet", "\"" + address + "\" is no cell address");
}

// "B12" (also "$B$12") as row 12, column 2.
At parseCell(const std::string& address) {
    // Letters are read as a base-26 number whose digits run from 1 to 26: "AB" gives 1, then 1 *
    // 26 + 2 = 28.
    At at;
    std::size_t i = 0;
    if (i < address.size() && address[i] == '$') ++i;
    while (i < address.size() && std::isalpha(static_cast<unsigned char>(address[i]))) {
        at.col = at.col * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
        ++i;
        // Checked after each letter, so a long run of letters is refused before the int can
        // overflow; the row digits are guarded the same way.
        if (at.col > 16384) badAddress(address);
    }
    if (i < address.size() && address[i] == '$') ++i;
    std::size_t digits = i;
    while (i < address.size() && std::isdigit(static_cast<unsigned char>(address[i]))) {
        at.row = at.row * 10 + (address[i] - '0');
        ++i;
        if (at.row > 1048576) badAddress(address);
    }
    // Refuses a missing column ("12"), a missing row ("B"), trailing text ("B12x") and row 0. An
    // empty address fails here too, as its column stays 0.
    if (at.col == 0 || i == digits || i != address.size() || at.row == 0) badAddress(address);
    return at;
}

}  // namespace

automation::ObjectPtr ExcelWorksheet::cells(int32_t row, int32_t col) {
    if (row < 1 || col < 1 || row > 1048576 || col > 16384)
        automation::raise(1004, "Excel.Worksheet", "单元格超出工作表");
    return std::make_shared<ExcelRange>(book_, index_, ExcelRange::Kind::Cells, row, col, row, col);
}

automation::ObjectPtr ExcelWorksheet::range(const automation::Variant& first, const automation::Variant& last) {
    // Gives the two corners of one argument; a cell object or a plain address is both of its own
    // corners.
    auto corners = [](const automation::Variant& v) -> std::pair<At, At> {
        if (v.isObject()) {
            auto* r = dynamic_cast<ExcelRange*>(v.toObject().get());
            if (!r) automation::raise(13, "Excel.Worksheet", "Range takes cells or addresses");
            At a{r->row(), r->column()};
            return {a, a};
        }
        std::string address = v.toString();
        auto colon = address.find(':');
        if (colon == std::string::npos) {
            At a = parseCell(address);
            return {a, a};
        }
        return {parseCell(address.substr(0, colon)), parseCell(address.substr(colon + 1))};
    };
    auto [a, b] = corners(first);
    // An empty, null or error value as last leaves the corners of first. Otherwise the second
    // corner of last replaces b: "A1" with "D4:E5" reaches to E5.
    if (!last.isEmptyOrNull() && !(last.isError())) b = corners(last).second;
    // The corners may come in any order: "C3" and "A1" still give rows 1 to 3 and columns 1 to 3.
    return std::make_shared<ExcelRange>(book_, index_, ExcelRange::Kind::Cells, std::min(a.row, b.row),
                                        std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col));
}

automation::ObjectPtr ExcelWorksheet::columns(std::optional<int32_t> col) {
    int first = col.value_or(1), lastCol = col.value_or(16384);
    if (first < 1 || lastCol > 16384) automation::raise(1004, "Excel.Worksheet", "列号超出工作表");
    // Without a number the range ends at the sheet's last column, but has at least one column when
    // the sheet reports none.
    if (!col) lastCol = std::max(1, book_->book.sheet(index_).lastCol());
    return std::make_shared<ExcelRange>(book_, index_, ExcelRange::Kind::Columns, 1, first, 1, lastCol);
}

automation::ObjectPtr ExcelWorksheet::rows(std::optional<int32_t> row) {
    int first = row.value_or(1), lastRow = row.value_or(1);
    if (first < 1 || lastRow > 1048576) automation::raise(1004, "Excel.Worksheet", "行号超出工作表");
    if (!row) lastRow = std::max(1, book_->book.sheet(index_).lastRow());
    return std::make_shared<ExcelRange>(book_, index_, ExcelRange::Kind::Rows, first, 1, lastRow, 1);
}

void ExcelWorksheet::activate() { book_->book.setActiveSheet(index_); }

std::string ExcelWorksheet::name() const { return book_->book.sheet(index_).name(); }

void ExcelWorksheet::setName(const std::string& name) { book_->book.sheet(index_).setName(name); }

const automation::ClassInfo& ExcelWorksheet::classInfo() const {
    // Built on the first call and then shared by all worksheet objects.
    static const automation::ClassInfo info = automation::ClassInfo::build<ExcelWorksheet>("Worksheet", [](auto& c) {
        c.method("Cells", &ExcelWorksheet::cells);
        c.method("Range", &ExcelWorksheet::range);
        c.method("Columns", &ExcelWorksheet::columns);
        c.method("Rows", &ExcelWorksheet::rows);
        c.method("Activate", &ExcelWorksheet::activate);
        c.property("Name", &ExcelWorksheet::name, &ExcelWorksheet::setName);
    });
    return info;
}

}  // namespace host
