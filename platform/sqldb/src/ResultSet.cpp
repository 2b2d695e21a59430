#include "sqldb/ResultSet.h"

#include "sqldb/BatchResult.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace sqldb {

const Value& ResultSet::at(std::size_t row, std::string_view column) const {
    auto idx = findColumn(column);
    if (!idx) throw DbError(ErrorCode::NoSuchColumn, "Item cannot be found: column '" + std::string(column) + "'");
    return at(row, *idx);
}

std::optional<std::size_t> ResultSet::findColumn(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (equalsIgnoreCase(columns_[i].name, name)) return i;
    return std::nullopt;
}

void ResultSet::appendRow(std::vector<Value>&& values) {
    if (values.size() != columns_.size())
        throw DbError(ErrorCode::Other, "row has " + std::to_string(values.size()) + " values for " +
                                            std::to_string(columns_.size()) + " columns");
    for (auto& v : values) cells_.push_back(std::move(v));
}

std::span<Value> ResultSet::appendEmptyRow() {
    cells_.resize(cells_.size() + columns_.size());
    return row(rowCount() - 1);
}

void ResultSet::insertRow(std::size_t before, std::vector<Value>&& values) {
    if (values.size() != columns_.size()) throw DbError(ErrorCode::Other, "row width does not match the columns");
    auto pos = cells_.begin() + static_cast<std::ptrdiff_t>(before * columns_.size());
    cells_.insert(pos, std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

void ResultSet::eraseRow(std::size_t r) {
    auto first = cells_.begin() + static_cast<std::ptrdiff_t>(r * columns_.size());
    cells_.erase(first, first + static_cast<std::ptrdiff_t>(columns_.size()));
}

std::int64_t BatchResult::recordsAffected() const {
    std::int64_t total = -1;
    for (const auto& r : results)
        if (!r.resultSet && r.recordsAffected >= 0) total = (total < 0 ? 0 : total) + r.recordsAffected;
    return total;
}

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
    return std::move(*rs);
}

std::optional<ResultSet> BatchResult::takeLastResultSet() {
    auto* rs = lastResultSet();
    if (!rs) return std::nullopt;
    return std::move(*rs);
}

}  // namespace sqldb
