#pragma once
// How the engine's own SQL functions run inside SQLite: a body written on
// sqldb::Values, and the entry that SQLite calls, which reads the arguments,
// runs the body and hands back its value, or its error (kept on the
// connection, so that the statement fails with the engine's DbError).

#include <sqlite3.h>

#include <span>
#include <string_view>

#include "sqldb/Value.h"

namespace sqldb {
class Database;
}

namespace tsql {

using RuntimeBody = sqldb::Value (*)(sqldb::Database& db, std::span<const sqldb::Value> args);
using SqliteEntry = void (*)(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// A text argument as it stands in SQLite (empty for NULL), without a copy.
inline std::string_view sqliteText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// The connection the function was installed on is its user data.
void runBody(sqlite3_context* ctx, int argc, sqlite3_value** argv, RuntimeBody body);

template <RuntimeBody Body>
void sqliteEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    runBody(ctx, argc, argv, Body);
}

}  // namespace tsql
