#pragma once
// The T-SQL engine: runs the system's T-SQL texts (single statements and whole
// batches) on an SQLite file or a PostgreSQL server connection. It tokenizes
// and parses the text into a tree, runs control flow, variables, cursors and
// transactions itself, and writes each query or change in the backend's SQL
// with variables bound as parameters. Parsed texts and generated statements
// are cached per connection.
//
// Use:
//     sqldb::Database db("acct.db");
//     tsql::Engine engine;
//     auto result = engine.execute(db, "select top 1 FName from t_Item where FNumber = ?", params);
// on a server:
//     sqldb::PgConnection pg(parameters);
//     auto rows = engine.execute(pg, "select FName from t_Item where FItemID = ?", params);
// or plug it in for every connection (Connection.Execute, Recordset.Open ...):
//     tsql::installAsDefaultExecutor();
//     db.execute("update T set ...");

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "sqldb/BatchResult.h"
#include "sqldb/Executor.h"
#include "sqldb/Value.h"

namespace sqldb {
class Database;
class DbConnection;
}  // namespace sqldb

namespace tsql {

class Dialect;

class Engine : public sqldb::Executor {
public:
    Engine();
    ~Engine() override;

    // Runs a batch as one unit: outside a transaction, a failing statement
    // leaves none of the batch's changes (inside one, the batch's own changes
    // are undone and the transaction stays open, unless SET XACT_ABORT ON, which
    // rolls it back). Throws sqldb::DbError with the line and position.
    sqldb::BatchResult execute(sqldb::Database& db, std::string_view text,
                               std::span<const sqldb::Value> params) override;
    // The same on any backend's connection (sqldb::Database, sqldb::PgConnection).
    // The engine keeps its state for the connection in the connection's
    // session slot; it goes when the connection closes.
    sqldb::BatchResult execute(sqldb::DbConnection& connection, std::string_view text,
                               std::span<const sqldb::Value> params) override;

    // Runs a batch each of whose writes depends on what it reads first (a
    // script that makes only what is missing) as execute() does, but takes
    // the write lock where it first writes instead of as it begins: a run
    // that finds nothing to write waits for no other writer.
    sqldb::BatchResult executeWritingWhereNeeded(sqldb::DbConnection& connection, std::string_view text);

    // The column a "?" of the text's INSERT or UPDATE is stored into: the
    // text's changes are planned (not run) to find it.
    std::optional<sqldb::StoredColumn> parameterColumn(sqldb::DbConnection& connection, std::string_view text,
                                                       std::size_t index) override;

    // Parses the text and generates SQL for its queries and changes without
    // running it and without using or filling the cache (for checks and
    // benchmarks). Returns the number of SQLite statements generated.
    // Throws sqldb::DbError like execute().
    std::size_t compile(sqldb::Database& db, std::string_view text);

    // The engine shared by the process.
    static std::shared_ptr<Engine> shared();

private:
    sqldb::BatchResult run(sqldb::DbConnection& db, std::string_view text, std::span<const sqldb::Value> params,
                           bool nested, bool lockWhereWritten = false);
    std::unique_ptr<Dialect> dialect_;
    std::unique_ptr<Dialect> pgDialect_;
};

// Makes the shared engine the executor of every sqldb::Database that has no
// executor of its own, and installs its SQL functions on every new connection.
void installAsDefaultExecutor();

}  // namespace tsql
