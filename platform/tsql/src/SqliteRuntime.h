#pragma once
// How the engine's own SQL functions run inside SQLite: a body written on
// sqldb::Values, and the entry that SQLite calls, which reads the arguments,
// runs the body and hands back its value, or its error (kept on the
// connection, so that the statement fails with the engine's DbError).

#include <sqlite3.h>

#include <span>

#include "sqldb/Value.h"

namespace sqldb {
class Database;
}

namespace tsql {

using RuntimeBody = sqldb::Value (*)(sqldb::Database& db, std::span<const sqldb::Value> args);
using SqliteEntry = void (*)(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// The connection the function was installed on is its user data.
void runBody(sqlite3_context* ctx, int argc, sqlite3_value** argv, RuntimeBody body);

template <RuntimeBody Body>
void sqliteEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    runBody(ctx, argc, argv, Body);
}

}  // namespace tsql
