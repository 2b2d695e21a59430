/*
 * Holds fetched rows and tracks their pending changes beside them. Status changes run through
 * setStatus, which keeps the counts of hidden and pending rows in step, so that asking about them
 * needs no scan. Writes reach the result through ownRows, so a result still shared with a reader
 * is copied first.
 */
#include "RowStore.h"

namespace ado {

RowStore::RowStore(std::vector<FieldInfo> fields, sqldb::ResultSet rows)
    : fields_(std::move(fields)), rows_(std::make_shared<sqldb::ResultSet>(std::move(rows))) {
    rowCount_ = fields_.empty() ? 0 : rows_->rowCount();
}

sqldb::ResultSet& RowStore::ownRows() {
    if (rows_.use_count() != 1) rows_ = std::make_shared<sqldb::ResultSet>(*rows_);
    return *rows_;
}

std::shared_ptr<RowStore> RowStore::fromResult(sqldb::ResultSet rows) {
    std::vector<FieldInfo> fields;
    fields.reserve(rows.columnCount());
    // The field facts are read from the rows, so this must come before rows is moved into the
    // store.
    for (size_t i = 0; i < rows.columnCount(); ++i) fields.push_back(FieldInfo::fromColumn(rows.columns()[i], rows, i));
    return std::make_shared<RowStore>(std::move(fields), std::move(rows));
}

std::optional<size_t> RowStore::fieldIndex(std::string_view name) const {
    // Built at the first look-up by name: many results (a member list of
    // sixty-odd columns read by position) are never asked one.
    std::call_once(namesBuilt_, [this] {
        names_.reserve(fields_.size());
        // emplace keeps the first of two names that differ at most in case, so a later duplicate
        // is reached by position only.
        for (size_t i = 0; i < fields_.size(); ++i) names_.emplace(fields_[i].name, i);
    });
    auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

void RowStore::countStatus(RowStatus s, int delta) {
    // -1 becomes the largest size_t, and adding that wraps round to subtract one.
    auto d = static_cast<size_t>(delta);
    if (s == RowStatus::Deleted || s == RowStatus::Gone) hidden_ += d;
    if (s == RowStatus::New || s == RowStatus::Modified || s == RowStatus::Deleted) pending_ += d;
}

void RowStore::setStatus(size_t row, RowStatus s) {
    if (status_.empty()) {
        if (s == RowStatus::Unchanged) return;
        status_.assign(rowCount_, RowStatus::Unchanged);
    }
    auto old = status_[row];
    if (old == s) return;
    countStatus(old, -1);
    countStatus(s, +1);
    status_[row] = s;
    // Going from Modified to Deleted, for example, leaves pending_ as it was, adds one to hidden_
    // and raises version_.
    if (s == RowStatus::Deleted || s == RowStatus::Gone || old == RowStatus::Deleted || old == RowStatus::Gone)
        ++version_;
}

size_t RowStore::appendRow() {
    if (!fields_.empty()) ownRows().appendNullRow();
    size_t row = rowCount_++;
    // An empty status_ is left to setStatus, which sizes it from rowCount_, where the new row is
    // already counted.
    if (!status_.empty()) status_.push_back(RowStatus::Unchanged);
    setStatus(row, RowStatus::New);
    ++version_;
    return row;
}

void RowStore::rememberOriginal(size_t row, std::vector<sqldb::Value> values) {
    // try_emplace ignores a second call for the same row, so a later edit cannot replace the
    // values from before the first one.
    originals_.try_emplace(row, std::move(values));
}

const std::vector<sqldb::Value>* RowStore::original(size_t row) const {
    auto it = originals_.find(row);
    return it == originals_.end() ? nullptr : &it->second;
}

}  // namespace ado
