#pragma once
// The T-SQL built-in functions, one row each. A row holds what T-SQL says of
// the function, the same for every dialect (its name, how many arguments it
// takes, how each argument is read, the type of its result), and, per
// dialect, how a call is written: for SQLite, the SQL function the call
// becomes and the body of that function, which runs inside SQLite; for
// PostgreSQL, the server's function (its own, or the twin of the engine's
// body that postgresRuntimeSql() creates under the same name) or the
// generation of its own. The T-SQL half serves both.
//
// Use (a dialect's generator):
//     if (const BuiltinFunction* f = findBuiltin("left")) ...   // names in lower case, without "dbo."

#include <span>
#include <string_view>

#include "SqliteRuntime.h"
#include "sqldb/ColumnType.h"

namespace tsql {

struct BuiltinFunction;
struct Expr;
struct GenValue;
struct Scope;
class SqliteGenerator;

// The type of a call's result from the types of its arguments.
using ResultType = sqldb::TypeInfo (*)(std::span<const sqldb::TypeInfo> args);

// How the SQLite dialect writes a call: the function it becomes (SQLite's own,
// or the engine's with its body), or, for a call that is more than a function
// call (aggregates, ISNULL, DATEADD ...), the generation of its own.
struct SqliteForm {
    const char* function = nullptr;
    SqliteEntry runtime = nullptr;  // the engine's body of the function; null: SQLite's own
    bool deterministic = true;
    GenValue (*generate)(SqliteGenerator& g, const BuiltinFunction& f, const Expr& call, Scope& scope) = nullptr;
    bool keepsTextCompare = false;  // the result compares as its first argument does (trimmed text)
};

// How the PostgreSQL dialect writes a call: the server function it becomes
// (the server's own, or the twin of the SQLite form's engine body, created on
// the server under the same name with the same arguments and result), or
// the generation of its own; a generation shared with SQLite writes the
// backend's spelling through the generator it is given.
struct PgForm {
    const char* function = nullptr;
    GenValue (*generate)(SqliteGenerator& g, const BuiltinFunction& f, const Expr& call, Scope& scope) = nullptr;
};

struct BuiltinFunction {
    std::string_view name;  // lower case
    int minArgs = 0;
    int maxArgs = 0;
    // How each argument is read: 'T' text, 'N' number, 'I' whole number (a
    // function of the server that takes a 32-bit integer), 'D' date, 'A' as it is;
    // the last letter serves the arguments beyond.
    std::string_view args;
    // Null where the call's type takes more than its arguments' types (aggregates,
    // ISNULL, DATEADD ...): the dialect's own generation works it out.
    ResultType result = nullptr;
    bool datePartFirst = false;  // DATEADD(day, ...): the first argument names a date part
    SqliteForm sqlite;
    PgForm pg;
};

// The row of a built-in function (lower case name, without "dbo."); null for
// any other name.
const BuiltinFunction* findBuiltin(std::string_view name);
std::span<const BuiltinFunction> builtinFunctions();

}  // namespace tsql
