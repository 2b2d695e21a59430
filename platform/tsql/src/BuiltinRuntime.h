#pragma once
// The bodies of the built-in functions that run inside SQLite, on the
// connection's values (see SqliteRuntime.h). The built-in function table
// (BuiltinFunctions.cpp) names each one beside the generation of its call.

#include <sqlite3.h>

#include <span>

#include "sqldb/Value.h"

namespace sqldb {
class Database;
}

namespace tsql::runtime {

using Args = std::span<const sqldb::Value>;

// numbers (NumberFunctions.cpp)
sqldb::Value fnRound(sqldb::Database&, Args a);
sqldb::Value fnFloor(sqldb::Database&, Args a);
sqldb::Value fnCeiling(sqldb::Database&, Args a);
sqldb::Value fnSign(sqldb::Database&, Args a);
sqldb::Value fnIsNumeric(sqldb::Database&, Args a);

// dates (DateFunctions.cpp); the first argument of the DATE... functions is the date part's name
sqldb::Value fnDateAdd(sqldb::Database&, Args a);
sqldb::Value fnDateDiff(sqldb::Database&, Args a);
sqldb::Value fnDatePart(sqldb::Database&, Args a);
// DATEPART's entry: a date in the stored shape is read where it stands, others go to fnDatePart.
void datePartEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv);
sqldb::Value fnDateName(sqldb::Database&, Args a);
sqldb::Value fnGetDate(sqldb::Database&, Args a);
sqldb::Value fnIsDate(sqldb::Database&, Args a);

// text (TextFunctions.cpp); LEN and DATALENGTH take a second argument: 1 when the text is Unicode
sqldb::Value fnLen(sqldb::Database&, Args a);
sqldb::Value fnDataLength(sqldb::Database&, Args a);
sqldb::Value fnLeft(sqldb::Database&, Args a);
sqldb::Value fnRight(sqldb::Database&, Args a);
sqldb::Value fnSubstring(sqldb::Database&, Args a);
sqldb::Value fnCharIndex(sqldb::Database&, Args a);
sqldb::Value fnReplace(sqldb::Database&, Args a);
sqldb::Value fnReverse(sqldb::Database&, Args a);
sqldb::Value fnTrim(sqldb::Database&, Args a);
sqldb::Value fnReplicate(sqldb::Database&, Args a);
sqldb::Value fnSpace(sqldb::Database&, Args a);
sqldb::Value fnStuff(sqldb::Database&, Args a);
sqldb::Value fnStr(sqldb::Database&, Args a);

// catalogue and identity (CatalogFunctions.cpp)
sqldb::Value fnObjectId(sqldb::Database& db, Args a);
sqldb::Value fnNewId(sqldb::Database&, Args a);

}  // namespace tsql::runtime
