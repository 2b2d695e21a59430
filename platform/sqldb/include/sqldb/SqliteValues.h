#pragma once
// Helpers for code that talks to SQLite directly (executors, SQL functions):
// moving Values in and out of SQLite and turning SQLite failures into DbError.

#include <sqlite3.h>

#include "sqldb/DbError.h"
#include "sqldb/Value.h"
#include "sqldb/ValueRef.h"

namespace sqldb {

Value readValue(sqlite3_value* value);
Value readColumn(sqlite3_stmt* stmt, int column);
// Views of the value, valid until the statement steps or resets (the function returns).
ValueRef valueRef(sqlite3_value* value);
ValueRef columnRef(sqlite3_stmt* stmt, int column);
// Throws DbError. `copied` false: SQLite reads the text or bytes where the
// value keeps them, which must stay unchanged until the statement is reset.
void bindValue(sqlite3_stmt* stmt, int index, const Value& value, bool copied = true);
void resultValue(sqlite3_context* ctx, const Value& value);

// The DbError for a failed SQLite call on db (code from the result code and message).
DbError sqliteError(sqlite3* db, int rc);

}  // namespace sqldb
