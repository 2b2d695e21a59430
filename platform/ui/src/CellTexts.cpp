/*
 * Keeps cell texts in two stores: addresses for which slot() gives a non-negative index go into
 * rows of strings that grow on demand, the others into a map keyed row first. An empty string
 * means no text in either store, so lookups and visits pass over it. Remapping rebuilds both
 * stores through set().
 */
#include "ui/CellTexts.h"

#include <algorithm>

namespace ui {

namespace {
// A row's array is made at most this wide at once.
constexpr std::size_t kColumnsMadeAtOnce = 32;
}  // namespace

// The pointer leads into the store itself, so a later set(), truncate() or remap() may invalidate
// it.
const std::string* CellTexts::find(int col, int row) const {
    const long r = slot(row), c = slot(col);
    if (r < 0 || c < 0) {
        auto it = others_.find({row, col});
        return it == others_.end() ? nullptr : &it->second;
    }
    const auto ru = static_cast<std::size_t>(r), cu = static_cast<std::size_t>(c);
    if (ru >= rows_.size() || cu >= rows_[ru].size() || rows_[ru][cu].empty()) return nullptr;
    return &rows_[ru][cu];
}

void CellTexts::set(int col, int row, std::string text) {
    const long r = slot(row), c = slot(col);
    if (r < 0 || c < 0) {
        if (text.empty()) others_.erase({row, col});
        else others_[{row, col}] = std::move(text);
        return;
    }
    const auto ru = static_cast<std::size_t>(r), cu = static_cast<std::size_t>(c);
    if (text.empty()) {
        // Clearing keeps the slot, and never grows the arrays for a cell they don't reach.
        if (ru < rows_.size() && cu < rows_[ru].size()) rows_[ru][cu].clear();
        return;
    }
    if (ru >= rows_.size()) rows_.resize(ru + 1);
    auto& cells = rows_[ru];
    if (cu >= cells.size()) {
        // With expectedColumns_ at 10, a first text in slot 3 reserves max(4, 0, 11) = 11; slot 11
        // later reserves max(12, 22, 11) = 22.
        if (cu >= cells.capacity())
            cells.reserve(std::max({cu + 1, 2 * cells.capacity(), std::min(expectedColumns_ + 1, kColumnsMadeAtOnce)}));
        cells.resize(cu + 1);
    }
    cells[cu] = std::move(text);
}

void CellTexts::truncate(int lastCol, int lastRow) {
    // A last of 5 keeps slots 0 to 5; zero or less keeps slot 0 alone.
    auto count = [](int last) { return static_cast<std::size_t>(std::max(last, 0)) + 1; };  // the header's slot too
    if (rows_.size() > count(lastRow)) rows_.resize(count(lastRow));
    for (auto& cells : rows_)
        if (cells.size() > count(lastCol)) cells.resize(count(lastCol));
    std::erase_if(others_, [&](const auto& cell) { return cell.first.first > lastRow || cell.first.second > lastCol; });
}

void CellTexts::forEach(const std::function<void(int col, int row, const std::string& text)>& visit) const {
    for (const auto& [at, text] : others_) visit(at.second, at.first, text);
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (std::size_t c = 0; c < rows_[r].size(); ++c)
            if (!rows_[r][c].empty()) visit(addressOf(c), addressOf(r), rows_[r][c]);
}

// The callback rewrites col and row in place, or returns false to drop the text. Filling a
// separate object keeps a moved text from overwriting one not yet visited. If two land on one
// address, the later visited wins.
void CellTexts::remap(const std::function<bool(int& col, int& row)>& to) {
    CellTexts moved(header_);
    moved.expectedColumns_ = expectedColumns_;
    auto move = [&](int col, int row, std::string& text) {
        if (text.empty() || !to(col, row)) return;
        moved.set(col, row, std::move(text));
    };
    for (auto& [at, text] : others_) move(at.second, at.first, text);
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (std::size_t c = 0; c < rows_[r].size(); ++c) move(addressOf(c), addressOf(r), rows_[r][c]);
    *this = std::move(moved);
}

}  // namespace ui
