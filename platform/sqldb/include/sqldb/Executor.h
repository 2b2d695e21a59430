#pragma once
// The seam between the callers (the ADO layer's Connection.Execute,
// Recordset.Open, Command.Execute) and what runs their texts.

#include <span>
#include <string_view>

#include "sqldb/BatchResult.h"
#include "sqldb/Value.h"

namespace sqldb {

class Database;
class DbConnection;

class Executor {
public:
    virtual ~Executor() = default;
    // Runs a text on db; "?" marks are bound to params in order. Throws DbError.
    virtual BatchResult execute(Database& db, std::string_view text, std::span<const Value> params) = 0;
    // The same on any backend's connection. A Database goes to the overload
    // above; another backend is refused (DbError Unsupported) unless the
    // executor knows it (the T-SQL engine knows the PostgreSQL connection).
    virtual BatchResult execute(DbConnection& connection, std::string_view text, std::span<const Value> params);
};

// Runs SQLite SQL as it stands, statement after statement, as one unit.
class PassThroughExecutor : public Executor {
public:
    using Executor::execute;
    BatchResult execute(Database& db, std::string_view text, std::span<const Value> params) override;
};

}  // namespace sqldb
