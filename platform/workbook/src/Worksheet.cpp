#include "workbook/Workbook.h"

#include <algorithm>
#include <tuple>

namespace workbook {

namespace {

// Display width of a text in characters of the default font: wide (CJK)
// characters take two.
double displayWidth(const std::string& text) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return width;
}

}  // namespace

bool operator<(const CellStyle& a, const CellStyle& b) {
    return std::tie(a.fontSize, a.bold, a.hAlign, a.vAlign, a.border, a.textFormat) <
           std::tie(b.fontSize, b.bold, b.hAlign, b.vAlign, b.border, b.textFormat);
}

void Worksheet::check(int row, int col) {
    if (row < 1 || col < 1 || row > 1048576 || col > 16384)
        throw WorkbookError("cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the sheet");
}

void Worksheet::setText(int row, int col, std::string text) {
    check(row, col);
    cells_[{row, col}].text = std::move(text);
}

std::string Worksheet::text(int row, int col) const {
    const Cell* cell = find(row, col);
    return cell ? cell->text : std::string();
}

CellStyle& Worksheet::style(int row, int col) {
    check(row, col);
    return cells_[{row, col}].style;
}

const Cell* Worksheet::find(int row, int col) const {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

void Worksheet::setColumnWidth(int col, double characters) {
    check(1, col);
    columnWidths_[col] = std::max(0.0, characters);
}

double Worksheet::columnWidth(int col) const {
    auto it = columnWidths_.find(col);
    return it == columnWidths_.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::setRowHeight(int row, double points) {
    check(row, 1);
    rowHeights_[row] = std::max(0.0, points);
}

double Worksheet::rowHeight(int row) const {
    auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

void Worksheet::autoFitColumn(int col) {
    double widest = 0;
    for (const auto& [at, cell] : cells_) {
        if (at.second != col) continue;
        bool inMergedBlock = std::any_of(merged_.begin(), merged_.end(), [&](const Block& b) {
            return b.firstCol != b.lastCol && at.first >= b.firstRow && at.first <= b.lastRow && col >= b.firstCol &&
                   col <= b.lastCol;
        });
        if (!inMergedBlock) widest = std::max(widest, displayWidth(cell.text) * cell.style.fontSize / 11);
    }
    setColumnWidth(col, widest == 0 ? kDefaultColumnWidth : widest + 1);
}

void Worksheet::merge(int firstRow, int firstCol, int lastRow, int lastCol) {
    check(firstRow, firstCol);
    check(lastRow, lastCol);
    if (lastRow < firstRow || lastCol < firstCol) throw WorkbookError("a merged block ends before it begins");
    merged_.push_back(Block{firstRow, firstCol, lastRow, lastCol});
}

int Worksheet::lastRow() const {
    int last = 0;
    for (const auto& [at, cell] : cells_) last = std::max(last, at.first);
    return last;
}

int Worksheet::lastCol() const {
    int last = 0;
    for (const auto& [at, cell] : cells_) last = std::max(last, at.second);
    return last;
}

}  // namespace workbook
