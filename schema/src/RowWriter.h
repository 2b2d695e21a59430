#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sqldb/Statement.h"
#include "sqldb/Value.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// Inserts many rows into one table, bypassing the T-SQL engine for speed.
// Values are given in the order of the columns named when it is made, in the
// stored forms of the database layer (dates as canonical text).
//
// On a database file each row is one step of a prepared statement. On a
// server a round trip per row would set the pace, so rows are gathered, a
// column's values into one array, and sent a thousand at a time to one
// prepared INSERT: they reach the table at the latest when flush() is called
// or the writer ends, so call flush() before reading the table back through
// the same connection.
class RowWriter {
public:
    RowWriter(sqldb::DbConnection& db, std::string_view table, std::initializer_list<std::string_view> columns);
    // Sends what is gathered, unless an error is already on its way out.
    ~RowWriter() noexcept(false);
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    void insert(std::span<const sqldb::Value> values);
    void insert(std::initializer_list<sqldb::Value> values) { insert(std::span(values.begin(), values.size())); }
    void flush();
    std::int64_t rowsWritten() const { return rows_; }

private:
    class Batch;
    sqldb::Statement statement_;
    std::unique_ptr<Batch> batch_;
    std::string description_;
    int columnCount_ = 0;
    int exceptionsAtStart_ = 0;
    std::int64_t rows_ = 0;
};

}  // namespace schema
