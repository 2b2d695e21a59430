#pragma once
// The engine's own SQL functions as functions of a PostgreSQL server, for
// account sets kept there: the SQL that creates them, to run with the schema
// (once per database; it replaces what an older version made).
//
//     pg.exec(tsql::postgresRuntimeSql());
//
// Each function has the name and argument order of the one the engine
// registers inside SQLite (tsql_left, tsql_dateadd, tsql_cast, tsql_num ...)
// and gives, for every input, what the engine's C++ body gives: the same
// conversions and CONVERT styles, dates and date parts, rounding (half away
// from zero where the engine does it; the digits a double prints are those
// of its exact value), text functions, NULLs, and the same refusals. A
// refusal carries an SQLSTATE whose class PgConnection maps to the engine's
// error code (22xxx Conversion, 22012 divide by zero, 22001 truncation,
// 42601 a date part no function knows, 21000 and 2F000 other errors) and,
// in its detail, the engine's error number ("T-SQL error 241").
//
// Types on the server: a text argument is text (an untyped literal or
// parameter reads as text); a count or length is double precision (any
// number converts to it); a value whose kind matters (ROUND's first
// argument, CAST's value, DATALENGTH's ...) has an overload per kind:
// bigint, integer, smallint, double precision (numeric goes there, as
// decimals are doubles in the engine), text, timestamp, bytea. A date is
// held as on SQLite, its canonical text ("yyyy-mm-dd hh:mm:ss.fff"); any
// date text is read as the engine reads it, and a timestamp (without time
// zone) is taken too. Results: whole numbers bigint, reals double
// precision, texts text, dates their canonical text.
//
// The functions are made in schema "public" and call each other qualified,
// so a search path cannot put other functions in their place; the SQL that
// calls them names them without a schema, so "public" stays on its path.
//
// Where the server cannot give exactly what the engine gives:
// - tsql_cast returns text whatever the target type (the server needs one
//   result type per function): a whole number's digits, a real's
//   seventeen-digit text (exact), a date's canonical text, bytes as \x hex;
//   the caller casts it to the target's server type.
// - tsql_num of a text and tsql_add of a text and a number give a double
//   where the engine keeps a whole number whole; tsql_add and tsql_div of
//   two whole numbers stay whole (an overflow fails with SQLSTATE 22003
//   where the engine turns to a double; the division's mode is not read:
//   a side that is no whole number has the double overload).
// - FLOOR and CEILING of a double give bigint at any size (the engine keeps
//   a double from 9e15 up; beyond bigint the server refuses).
// - GETDATE is the server's clock in the server's time zone.
// - OBJECT_ID sees the server's tables and views only (a procedure
//   registered in C++ is the client's; the generator answers for those).
// - A number text beyond the double range (1e309, 1e-400) is read as an
//   infinity or a zero, as strtod does, except within a step of the limit,
//   where the server refuses it.
//
// Beside the functions it makes public.tsqlrt_schema_version, a counter of
// committed transactions that changed definitions, which two event triggers
// keep, so that a connection learns of another's change by reading one row;
// only a superuser may make event triggers, and without them (the SQL goes
// on without) the engine reads the server's catalogue instead.
//
// Throws nothing itself; running the SQL needs a server of version 13 or
// later (gen_random_uuid) and the right to create functions and a table in
// "public".

#include <string>

namespace tsql {

std::string postgresRuntimeSql();

}  // namespace tsql
