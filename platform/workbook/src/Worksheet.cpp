#include "workbook/Workbook.h"

#include <algorithm>

#include <tuple>
#include "TextWidth.h"
#include "workbook/NumberText.h"

namespace workbook {

bool operator<(const CellStyle& a, const CellStyle& b) {
    return std::tie(a.fontSize, a.bold, a.hAlign, a.vAlign, a.border, a.textFormat) <
           std::tie(b.fontSize, b.bold, b.hAlign, b.vAlign, b.border, b.textFormat);
}

void Worksheet::check(int row, int col) {
    if (row < 1 || col < 1 || row > 1048576 || col > 16384)
        throw WorkbookError("cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the sheet");
}

const CellStyle& Worksheet::newCellStyle(int col) const {
    const CellStyle* own = findColumnStyle(col);
    return own ? *own : sheetStyle_;
}

CellStyle& Worksheet::columnStyle(int col) {
    check(1, col);
    return columnStyles_.try_emplace(col, sheetStyle_).first->second;
}

const CellStyle* Worksheet::findColumnStyle(int col) const {
    auto it = columnStyles_.find(col);
    return it == columnStyles_.end() ? nullptr : &it->second;
}

Cell& Worksheet::cellAt(int row, int col) {
    check(row, col);
    const std::pair<int, int> at{row, col};
    // Sheets are mostly filled (and read) row by row, left to right: a cell
    // after the last one goes to the end without a search.
    if (cells_.empty() || cells_.rbegin()->first < at) {
        auto it = cells_.emplace_hint(cells_.end(), std::piecewise_construct, std::forward_as_tuple(at),
                                      std::forward_as_tuple());
        it->second.style = newCellStyle(col);
        return it->second;
    }
    auto [it, made] = cells_.try_emplace(at);
    if (made) it->second.style = newCellStyle(col);
    return it->second;
}

void Worksheet::setText(int row, int col, std::string text) {
    Cell& cell = cellAt(row, col);
    cell.text = std::move(text);
    cell.number.reset();
}

void Worksheet::setNumber(int row, int col, double value) {
    Cell& cell = cellAt(row, col);
    cell.text = generalNumberText(value);
    cell.number = value;
}

void Worksheet::setNumber(int row, int col, double value, std::string_view written) {
    Cell& cell = cellAt(row, col);
    if (isGeneralNumberText(written)) cell.text.assign(written);
    else cell.text = generalNumberText(value);
    cell.number = value;
}

void Worksheet::setComment(int row, int col, std::string text) {
    check(row, col);
    comments_[{row, col}] = std::move(text);
}

std::string Worksheet::comment(int row, int col) const {
    auto it = comments_.find({row, col});
    return it == comments_.end() ? std::string() : it->second;
}

std::string Worksheet::text(int row, int col) const {
    const Cell* cell = find(row, col);
    return cell ? cell->text : std::string();
}

CellStyle& Worksheet::style(int row, int col) { return cellAt(row, col).style; }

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
        if (!inMergedBlock) widest = std::max(widest, textWidth(cell.text) * cell.style.fontSize / 11);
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
    // The cells are ordered by row first.
    return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

int Worksheet::lastCol() const {
    int last = 0;
    for (const auto& [at, cell] : cells_) last = std::max(last, at.second);
    return last;
}

}  // namespace workbook
