/*
 * Keeps one sheet in memory: a vector of rows, each a list of cells in ascending column order,
 * with widths, heights, styles and comments in maps beside it. Setters reach their cell through
 * cellAt, which makes it when it is missing and keeps the order that the searches and lastCol rely
 * on. The plain lookups never make a cell and answer with null, an empty text or a default
 * instead. Rows and columns count from 1.
 */
#include "workbook/Workbook.h"

#include <algorithm>
#include <tuple>

#include "TextWidth.h"
#include "workbook/NumberText.h"

namespace workbook {

// The order under which styles serve as map keys. Every field that affects the format must take
// part: two styles differing only in a field left out would share one library format when saved.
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

// The first call copies the sheet's style into the column. From then on the column is independent:
// a later change of the sheet's style does not reach it.
CellStyle& Worksheet::columnStyle(int col) {
    check(1, col);
    return columnStyles_.try_emplace(col, sheetStyle_).first->second;
}

const CellStyle* Worksheet::findColumnStyle(int col) const {
    auto it = columnStyles_.find(col);
    return it == columnStyles_.end() ? nullptr : &it->second;
}

namespace {

// The first cell of a row at or after `col`.
template <typename Cells>
auto worksheetCellFrom(Cells& cells, int col) {
    // The cells must be sorted by column. With columns 2, 5 and 9, asking from 4 gives the cell of
    // column 5, and from 10 the end.
    return std::lower_bound(cells.begin(), cells.end(), col, [](const auto& c, int at) { return c.col < at; });
}

}  // namespace

// The reference holds only until another cell goes into the same row, since an insertion may move
// the row's entries.
Cell& Worksheet::cellAt(int row, int col) {
    check(row, col);
    if (static_cast<std::size_t>(row) > rows_.size()) rows_.resize(static_cast<std::size_t>(row));
    Row& cells = rows_[static_cast<std::size_t>(row - 1)];
    // Sheets are mostly filled (and read) row by row, left to right: the
    // row's last cell (given its style after its value) is found and a cell
    // after it goes to the row's end, both without a search.
    if (!cells.empty() && cells.back().col == col) return cells.back().cell;
    // A new row is made as wide as the row above: rows of a sheet are mostly
    // alike, and a wide heading makes no more than the next row wide.
    if (cells.empty() && spareRow_.capacity() != 0) cells.swap(spareRow_);
    else if (cells.empty() && row > 1) cells.reserve(rows_[static_cast<std::size_t>(row - 2)].size());
    // With columns 1, 4 and 6 filled, column 8 goes to the end without a search, while column 3 is
    // placed before 4, which keeps the row sorted.
    auto at = cells.empty() || cells.back().col < col ? cells.end() : worksheetCellFrom(cells, col);
    if (at != cells.end() && at->col == col) return at->cell;
    at = cells.insert(at, RowCell{col, Cell{}});
    // The column's style is copied only when the cell is made; cells already there do not follow
    // later changes of it.
    at->cell.style = newCellStyle(col);
    return at->cell;
}

// Dropping the number matters: a cell that has one is saved as that number, whatever its text
// says.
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

// Keeps the text as written when it already has the general form, which spares formatting the
// value. That the text and the value agree is up to the caller.
void Worksheet::setNumber(int row, int col, double value, std::string_view written) {
    Cell& cell = cellAt(row, col);
    if (isGeneralNumberText(written)) cell.text.assign(written);
    else cell.text = generalNumberText(value);
    cell.number = value;
}

// Makes no cell, so a comment alone does not change lastRow or lastCol.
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

// Makes the cell when it is missing, so even just looking at a style this way can add rows; find()
// does not.
CellStyle& Worksheet::style(int row, int col) { return cellAt(row, col).style; }

const Cell* Worksheet::find(int row, int col) const { return this->row(row).find(col); }

// A view into the row's own storage, good until that row changes. A row outside the sheet gives an
// empty view.
RowCells Worksheet::row(int row) const {
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return {};
    const Row& cells = rows_[static_cast<std::size_t>(row - 1)];
    return {cells.data(), cells.data() + cells.size()};
}

const Cell* RowCells::find(int col) const {
    // Most rows hold a few cells: those are looked through from the left.
    constexpr std::ptrdiff_t kFewCells = 16;
    const ColumnCell* at = first_;
    if (last_ - first_ > kFewCells)
        at = std::lower_bound(first_, last_, col, [](const ColumnCell& c, int wanted) { return c.col < wanted; });
    // Serves both ways in: after the binary search it stops at the first cell looked at, otherwise
    // it walks until the column is found or passed.
    for (; at != last_ && at->col <= col; ++at)
        if (at->col == col) return &at->cell;
    return nullptr;
}

void Worksheet::forEachCell(const std::function<void(int row, int col, const Cell& cell)>& visit) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (const RowCell& c : rows_[r]) visit(static_cast<int>(r + 1), c.col, c.cell);
}

// Empties the row but keeps its place, so lastRow stays the same and callers can clear rows while
// counting up to it.
void Worksheet::clearRow(int row) {
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return;
    Row& cells = rows_[static_cast<std::size_t>(row - 1)];
    // The larger of the two buffers is kept for the next new row in cellAt and the other is freed:
    // a row with room for 40 cells replaces a spare with room for 10.
    if (cells.capacity() > spareRow_.capacity()) cells.swap(spareRow_);
    Row().swap(cells);
    spareRow_.clear();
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
    for (int row = 1, last = lastRow(); row <= last; ++row) {
        const Cell* cell = find(row, col);
        if (!cell) continue;
        // Text in a block across several columns has their joint width, so it does not widen this
        // one; a block within a single column still counts.
        bool inMergedBlock = std::any_of(merged_.begin(), merged_.end(), [&](const Block& b) {
            return b.firstCol != b.lastCol && row >= b.firstRow && row <= b.lastRow && col >= b.firstCol &&
                   col <= b.lastCol;
        });
        // Widths are in characters at size 11, so 10 characters at size 22 count as 20, and the
        // column becomes 21 wide.
        if (!inMergedBlock) widest = std::max(widest, textWidth(cell->text) * cell->style.fontSize / 11);
    }
    setColumnWidth(col, widest == 0 ? kDefaultColumnWidth : widest + 1);
}

// Both corners belong to the block. The cells under it stay in the sheet.
void Worksheet::merge(int firstRow, int firstCol, int lastRow, int lastCol) {
    check(firstRow, firstCol);
    check(lastRow, lastCol);
    if (lastRow < firstRow || lastCol < firstCol) throw WorkbookError("a merged block ends before it begins");
    merged_.push_back(Block{firstRow, firstCol, lastRow, lastCol});
}

int Worksheet::lastRow() const { return static_cast<int>(rows_.size()); }

int Worksheet::lastCol() const {
    int last = 0;
    // The last cell of a sorted row is its rightmost; a sheet without cells gives 0.
    for (const Row& cells : rows_)
        if (!cells.empty()) last = std::max(last, cells.back().col);
    return last;
}

}  // namespace workbook
