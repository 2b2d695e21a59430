#pragma once
// The seam between the callers (the ADO layer's Connection.Execute,
// Recordset.Open, Command.Execute) and what runs their texts.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "sqldb/BatchResult.h"
#include "sqldb/StoredValue.h"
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
    // The column that the "?" at `index` (from 0) of a text is stored into,
    // where the executor can tell (a value of an INSERT or of an UPDATE's
    // SET): a value its caller cannot hand over as its parameter's type is
    // then refused as the column refuses it. Nothing by default. Throws
    // nothing.
    virtual std::optional<StoredColumn> parameterColumn(DbConnection& connection, std::string_view text,
                                                        std::size_t index);
};

// Runs SQLite SQL as it stands, statement after statement, as one unit.
class PassThroughExecutor : public Executor {
public:
    using Executor::execute;
    BatchResult execute(Database& db, std::string_view text, std::span<const Value> params) override;
};

}  // namespace sqldb
