#pragma once
// The SQLite dialect's generation of the built-in functions whose call is
// more than one SQL function call: aggregates, ISNULL/COALESCE/NULLIF, the
// date-part functions, LEN and DATALENGTH, and a few that become SQL of their
// own. Each is named by its row of the built-in function table.

#include "SqliteGenerator.h"

namespace tsql::sqlitecalls {

GenValue aggregate(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue isNull(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue coalesce(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue nullIf(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue now(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// DATEADD, DATEDIFF, DATEPART, DATENAME: the date part (checked here) goes first.
GenValue datePartCall(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// YEAR, MONTH, DAY: DATEPART of that part.
GenValue partOfDate(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// LEN, DATALENGTH: the text and whether it is Unicode.
GenValue textLength(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue square(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue random(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// LOG(x) is the natural logarithm; LOG(x, base) takes the base second.
GenValue logarithm(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// OBJECT_ID: reads the catalogue, which no statement changes while it runs,
// so it is asked once per statement (a subquery) rather than at each row a
// condition like "id = object_id('T')" is tried on.
GenValue objectId(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// SCOPE_IDENTITY, IDENT_CURRENT: the last identity value of the session.
GenValue identity(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
GenValue databaseName(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);
// HOST_NAME, APP_NAME, USER_NAME ...: the empty text (no server session to name).
GenValue sessionName(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope);

}  // namespace tsql::sqlitecalls
