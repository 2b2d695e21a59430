#pragma once
// Rows of one result: column metadata plus the values stored flat, row after
// row. Movable, so that a recordset can adopt it without copying.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/Value.h"

namespace sqldb {

class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(std::vector<Column> columns) : columns_(std::move(columns)) {}

    const std::vector<Column>& columns() const { return columns_; }
    std::vector<Column>& columns() { return columns_; }
    std::size_t columnCount() const { return columns_.size(); }
    std::size_t rowCount() const { return columns_.empty() ? 0 : cells_.size() / columns_.size(); }
    bool empty() const { return cells_.empty(); }

    const Value& at(std::size_t row, std::size_t column) const { return cells_[row * columns_.size() + column]; }
    Value& at(std::size_t row, std::size_t column) { return cells_[row * columns_.size() + column]; }
    // By column name, case-insensitively; throws DbError when there is no such column.
    const Value& at(std::size_t row, std::string_view column) const;
    std::span<const Value> row(std::size_t r) const {
        return {cells_.data() + r * columns_.size(), columns_.size()};
    }
    std::span<Value> row(std::size_t r) { return {cells_.data() + r * columns_.size(), columns_.size()}; }

    // Index of the first column of that name (case-insensitive).
    std::optional<std::size_t> findColumn(std::string_view name) const;

    // Appends one row; the vector must hold columnCount() values.
    void appendRow(std::vector<Value>&& values);
    // Appends a row of Nulls and returns it for filling in.
    std::span<Value> appendEmptyRow();
    void insertRow(std::size_t before, std::vector<Value>&& values);
    void eraseRow(std::size_t r);
    void reserveRows(std::size_t n) { cells_.reserve(n * columns_.size()); }
    void clearRows() { cells_.clear(); }

    // All values, row-major.
    std::vector<Value>& cells() { return cells_; }
    const std::vector<Value>& cells() const { return cells_; }

private:
    std::vector<Column> columns_;
    std::vector<Value> cells_;
};

}  // namespace sqldb
