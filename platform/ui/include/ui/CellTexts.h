#pragma once
// The texts of a spreadsheet's cells, by column and row. The cells of the
// sheet and of its headers (column and row from 1, or the header's number)
// are kept row by row in arrays, so that filling a sheet of many thousand
// rows costs an allocation a row, not one a cell; any other address is kept
// by itself. An empty text is no cell.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class CellTexts {
public:
    // `header`: the number that addresses the header row and column.
    explicit CellTexts(int header) : header_(header) {}

    // The text of a cell, or nullptr when it has none.
    const std::string* find(int col, int row) const;
    // Sets a cell's text; an empty text removes the cell.
    void set(int col, int row, std::string text);
    // Drops the cells beyond the last column and the last row.
    void truncate(int lastCol, int lastRow);
    // The columns a row is likely to fill (the sheet's width): a row's array
    // is made that wide at once.
    void expectColumns(int count) { expectedColumns_ = count < 0 ? 0 : static_cast<std::size_t>(count); }
    // Each cell with a text, in no particular order.
    void forEach(const std::function<void(int col, int row, const std::string& text)>& visit) const;
    // Moves every cell to the address `to` gives it, or drops it when `to`
    // returns false (`to` may change col and row in place).
    void remap(const std::function<bool(int& col, int& row)>& to);

private:
    // The array index of a header or sheet address (the header at 0), or -1.
    long slot(int at) const { return at == header_ ? 0 : at >= 1 ? at : -1; }
    int addressOf(std::size_t slot) const { return slot == 0 ? header_ : static_cast<int>(slot); }

    int header_;
    std::size_t expectedColumns_ = 0;
    std::vector<std::vector<std::string>> rows_;         // by row slot, then column slot
    std::map<std::pair<int, int>, std::string> others_;  // by (row, column)
};

}  // namespace ui
