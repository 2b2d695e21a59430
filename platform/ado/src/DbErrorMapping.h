#pragma once
// Database errors as the ADO layer reports them: a stable number and
// SQLSTATE per kind, the provider as source, the database's message.
#include <exception>
#include <string>

#include "ado/Errors.h"
#include "sqldb/DbError.h"

namespace ado {

Error::Info describeDbError(const sqldb::DbError& error);

// Adds the error to `errors` (when given) and raises it.
[[noreturn]] void raiseDbError(const sqldb::DbError& error, Errors* errors);
// The same for a failure that is not a DbError (raised as an unspecified database error).
[[noreturn]] void raiseFailure(const std::exception& error, Errors* errors);

// Runs f, turning database failures into automation errors on `errors`.
template <class F>
auto guardDb(Errors* errors, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const sqldb::DbError& e) {
        raiseDbError(e, errors);
    }
}

}  // namespace ado
