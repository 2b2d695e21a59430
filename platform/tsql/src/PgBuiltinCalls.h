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

}  // namespace pgcalls
}  // namespace tsql
