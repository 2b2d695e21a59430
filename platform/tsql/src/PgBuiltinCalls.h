#pragma once
// Built-in functions whose call the PostgreSQL dialect writes its own way
// (the PostgreSQL column of BuiltinFunctions).

namespace tsql {

struct BuiltinFunction;
struct Expr;
struct GenValue;
struct Scope;
class SqliteGenerator;

namespace pgcalls {

// GETDATE() and its synonyms: the engine's clock (the one its C++ parts and
// the SQLite dialect use), bound as a value; in a column's DEFAULT, where
// nothing can be bound, the server's twin of the engine's function.
GenValue now(SqliteGenerator& g, const BuiltinFunction& f, const Expr& call, Scope& scope);
// OBJECT_ID(...): the server's twin, asked once for the statement (a
// subquery of its own) where it would be asked again for every row a
// filter reads: each call looks the name up in the catalogue.
GenValue objectId(SqliteGenerator& g, const BuiltinFunction& f, const Expr& call, Scope& scope);

}  // namespace pgcalls
}  // namespace tsql
