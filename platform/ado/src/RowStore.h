#pragma once
// The rows of a recordset and of its clones: the result as the executor
// returned it (adopted, not copied), the facts of its fields, and the
// pending changes of each row (new, modified with its original values,
// deleted) until they are written back or cancelled. The result may be
// shared with RecordRows handed out: the store copies it before its first
// change while they hold it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/FieldInfo.h"
#include "automation/CaseInsensitive.h"
#include "sqldb/ResultSet.h"

namespace ado {

enum class RowStatus : uint8_t {
    Unchanged,
    New,       // added, not yet written back
    Modified,  // changed, not yet written back; original values kept
    Deleted,   // deleted, not yet written back; hidden from every view
    Gone       // written back as deleted, or an addition cancelled; hidden
};

class RowStore {
public:
    RowStore(std::vector<FieldInfo> fields, sqldb::ResultSet rows);
    static std::shared_ptr<RowStore> fromResult(sqldb::ResultSet rows);

    const std::vector<FieldInfo>& fields() const { return fields_; }
    std::vector<FieldInfo>& fields() { return fields_; }
    size_t fieldCount() const { return fields_.size(); }
    std::optional<size_t> fieldIndex(std::string_view name) const;

    size_t rowCount() const { return rowCount_; }
    // A view of a stored value, valid until the rows change (see ResultSet).
    sqldb::ValueRef at(size_t row, size_t column) const { return rows_->at(row, column); }
    void set(size_t row, size_t column, const sqldb::Value& value) { ownRows().set(row, column, value); }
    std::vector<sqldb::Value> rowValues(size_t r) const { return rows_->rowValues(r); }

    RowStatus status(size_t row) const { return status_.empty() ? RowStatus::Unchanged : status_[row]; }
    void setStatus(size_t row, RowStatus status);
    // True when no row is hidden, so that every row of a view is visible.
    bool noneHidden() const { return hidden_ == 0; }
    bool visible(size_t row) const {
        if (hidden_ == 0) return true;
        auto s = status(row);
        return s != RowStatus::Deleted && s != RowStatus::Gone;
    }
    bool hasPendingChanges() const { return pending_ > 0; }

    // A row of Nulls at the end (status New); returns its number.
    size_t appendRow();
    // Keeps the row's values as they were before its first change.
    void rememberOriginal(size_t row, std::vector<sqldb::Value> values);
    const std::vector<sqldb::Value>* original(size_t row) const;
    void forgetOriginal(size_t row) { originals_.erase(row); }

    // Changes since the last call (appended or hidden rows): views compare it.
    uint64_t version() const { return version_; }

    sqldb::ResultSet& result() { return ownRows(); }
    // The result as it stands, for readers that keep it (see RecordRows).
    std::shared_ptr<const sqldb::ResultSet> sharedResult() const { return rows_; }

private:
    void countStatus(RowStatus s, int delta);
    // The result, copied first when a reader still shares it.
    sqldb::ResultSet& ownRows();

    std::vector<FieldInfo> fields_;
    std::shared_ptr<sqldb::ResultSet> rows_;
    size_t rowCount_ = 0;
    std::vector<RowStatus> status_;  // empty while every row is Unchanged
    std::unordered_map<size_t, std::vector<sqldb::Value>> originals_;
    size_t hidden_ = 0;
    size_t pending_ = 0;
    uint64_t version_ = 0;
    mutable std::once_flag namesBuilt_;
    mutable std::unordered_map<std::string, size_t, automation::CaseInsensitiveHash, automation::CaseInsensitiveEqual>
        names_;
};

}  // namespace ado
