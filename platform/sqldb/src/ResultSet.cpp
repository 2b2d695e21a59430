/*
 * Edits the rows of a result set and picks result sets out of a batch. Cells lie row after row in
 * one flat array, and a cell may refer to bytes in a shared arena by offset. Replacing or erasing
 * a cell reports it through forget and leaves its bytes where they are; compactArena reclaims them
 * once enough has piled up. Edits therefore follow one order: update the cells first, compact
 * last.
 */
#include "sqldb/ResultSet.h"

#include <algorithm>

#include "sqldb/BatchResult.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace sqldb {

ValueRef ResultSet::at(std::size_t row, std::string_view column) const {
    auto idx = findColumn(column);
    if (!idx) throw DbError(ErrorCode::NoSuchColumn, "Item cannot be found: column '" + std::string(column) + "'");
    return at(row, *idx);
}

std::vector<Value> ResultSet::rowValues(std::size_t row) const {
    std::vector<Value> values;
    values.reserve(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) values.push_back(at(row, c).value());
    return values;
}

// Row and column must be in range: with four columns, row 2 and column 1 address cell 9.
void ResultSet::set(std::size_t row, std::size_t column, const Value& value) {
    Cell& target = cells_[row * columns_.size() + column];
    Cell old = target;
    // The new value is stored before the old one is given up, since it may come from this same
    // result set.
    target = store(ValueRef(value));
    forget(old);
    compactArena();
}

// Ignores case; where names repeat, the leftmost column wins.
std::optional<std::size_t> ResultSet::findColumn(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (equalsIgnoreCase(columns_[i].name, name)) return i;
    return std::nullopt;
}

void ResultSet::appendRow(const std::vector<Value>& values) {
    if (values.size() != columns_.size())
        throw DbError(ErrorCode::Other, "row has " + std::to_string(values.size()) + " values for " +
                                            std::to_string(columns_.size()) + " columns");
    // The width was checked first, so a refused row leaves no partial cells behind.
    for (const auto& v : values) cells_.push_back(store(ValueRef(v)));
}

std::size_t ResultSet::appendNullRow() {
    if (columns_.empty()) throw DbError(ErrorCode::Other, "a result without columns holds no rows");
    cells_.resize(cells_.size() + columns_.size());
    return rowCount() - 1;
}

// A position equal to the row count appends. The cells are built aside and then inserted in one
// step, at index 6 for row 2 of three columns.
void ResultSet::insertRow(std::size_t before, const std::vector<Value>& values) {
    if (values.size() != columns_.size()) throw DbError(ErrorCode::Other, "row width does not match the columns");
    decltype(cells_) row;
    row.reserve(values.size());
    for (const auto& v : values) row.push_back(store(ValueRef(v)));
    cells_.insert(before * columns_.size(), row.data(), row.size());
}

void ResultSet::eraseRow(std::size_t r) {
    std::size_t first = r * columns_.size();
    for (std::size_t i = first; i < first + columns_.size(); ++i) forget(cells_[i]);
    // The cells must be gone before compaction, which would otherwise copy their bytes as live
    // ones.
    cells_.erase(first, columns_.size());
    compactArena();
}

void ResultSet::truncateRows(std::size_t n) {
    if (n >= rowCount()) return;
    for (std::size_t i = n * columns_.size(); i < cells_.size(); ++i) forget(cells_[i]);
    cells_.resize(n * columns_.size());
    compactArena();
}

void ResultSet::clearRows() {
    cells_.clear();
    // With no cell left to refer to it, the arena can be emptied outright, and the garbage count
    // starts again at zero.
    arena_.clear();
    garbage_ = 0;
}

// Returns an offset rather than a pointer, so cells stay right when the arena grows and moves.
std::uint64_t ResultSet::toArena(const char* data, std::size_t size) {
    std::uint64_t offset = arena_.size();
    arena_.append(data, size);  // also a value of this result set copied within it
    return offset;
}

// Needs both 64 KiB of garbage and half the arena: 70000 dead bytes out of 100000 trigger it, the
// same 70000 out of 200000 do not. Pointers into the old arena are invalid afterwards.
void ResultSet::compactArena() {
    // Values replaced or erased leave their bytes behind; once they are most
    // of the arena, the live ones move together.
    if (garbage_ < 64 * 1024 || garbage_ * 2 < arena_.size()) return;
    decltype(arena_) fresh;
    fresh.reserve(arena_.size() - garbage_);
    for (auto& c : cells_) {
        // Cells that hold their value without the arena have no offset to adjust.
        if (!c.inArena()) continue;
        std::uint64_t offset = fresh.size();
        fresh.append(arena_.data() + c.word, c.arenaSize());
        c.word = offset;
    }
    arena_ = std::move(fresh);
    garbage_ = 0;
}

// Sums the counts of statements without a result set. Counts of 3, -1 and 2 give 5; -1 comes back
// only if no statement reported a count, so 0 means that one did.
std::int64_t BatchResult::recordsAffected() const {
    std::int64_t total = -1;
    for (const auto& r : results)
        if (!r.resultSet && r.recordsAffected >= 0) total = (total < 0 ? 0 : total) + r.recordsAffected;
    return total;
}

// The pointers lead into results and hold only while that list is left unchanged.
std::vector<ResultSet*> BatchResult::resultSets() {
    std::vector<ResultSet*> out;
    for (auto& r : results)
        if (r.resultSet) out.push_back(&*r.resultSet);
    return out;
}

ResultSet* BatchResult::firstResultSet() {
    for (auto& r : results)
        if (r.resultSet) return &*r.resultSet;
    return nullptr;
}

ResultSet* BatchResult::lastResultSet() {
    for (auto it = results.rbegin(); it != results.rend(); ++it)
        if (it->resultSet) return &*it->resultSet;
    return nullptr;
}

std::optional<ResultSet> BatchResult::takeFirstResultSet() {
    auto* rs = firstResultSet();
    if (!rs) return std::nullopt;
    // The entry stays in the batch with a moved-from set, so each set should be taken only once.
    return std::move(*rs);
}

std::optional<ResultSet> BatchResult::takeLastResultSet() {
    auto* rs = lastResultSet();
    if (!rs) return std::nullopt;
    return std::move(*rs);
}

}  // namespace sqldb
