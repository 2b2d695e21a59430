#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "sqldb/Statement.h"
#include "sqldb/Value.h"

namespace schema {

// A prepared insert into one table for many rows, bypassing the T-SQL engine
// for speed. Values are given in the order of the columns named when it is made,
// in the stored forms of the database layer (dates as canonical text).
class RowWriter {
public:
    RowWriter(sqldb::Database& db, std::string_view table, std::initializer_list<std::string_view> columns);

    void insert(std::span<const sqldb::Value> values);
    void insert(std::initializer_list<sqldb::Value> values) { insert(std::span(values.begin(), values.size())); }
    std::int64_t rowsWritten() const { return rows_; }

private:
    sqldb::Statement statement_;
    int columnCount_ = 0;
    std::int64_t rows_ = 0;
};

}  // namespace schema
