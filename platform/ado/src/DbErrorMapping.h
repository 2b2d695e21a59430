#pragma once
// Database errors as the ADO layer reports them: a stable number and
// SQLSTATE per kind, the provider as source, the database's message.
#include <exception>
#include <string>

#include "ado/Errors.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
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

// Runs f as a command: database failures as above, any other failure that
// is not already an automation error or a stop of the session as an
// unspecified database error.
template <class F>
auto guardCommand(Errors* errors, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const sqldb::DbError& e) {
        raiseDbError(e, errors);
    } catch (const automation::AutomationError&) {
        throw;
    } catch (const automation::SessionStop&) {
        throw;
    } catch (const std::exception& e) {
        raiseFailure(e, errors);
    }
}

}  // namespace ado
