#pragma once
// Helpers for code that talks to SQLite directly (executors, SQL functions):
// moving Values in and out of SQLite and turning SQLite failures into DbError.

#include <sqlite3.h>

#include "sqldb/DbError.h"
#include "sqldb/Value.h"

namespace sqldb {

Value readValue(sqlite3_value* value);
Value readColumn(sqlite3_stmt* stmt, int column);
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);  // throws DbError
void resultValue(sqlite3_context* ctx, const Value& value);

// The DbError for a failed SQLite call on db (code from the result code and message).
DbError sqliteError(sqlite3* db, int rc);

}  // namespace sqldb
