/*
 * Translates database failures into the numbers, source and SQLSTATE that ADO callers see. One
 * mapping serves two routes: raiseDbError, used where an Errors collection may be at hand, and a
 * translator registered with the error trap for failures that arrive there untranslated. The
 * raising functions record the error first and raise it last, since raising does not return.
 */
#include "DbErrorMapping.h"

#include <optional>

#include "ado/ErrorNumbers.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/StopRequest.h"

namespace ado {
namespace {

// A database error that reaches the trap without passing a connection keeps
// the number of its kind.
std::optional<automation::ErrorState> trappedDbError(const std::exception& failure) {
    // The pointer form of the cast gives null for other exception types instead of throwing, and
    // the empty result then says that nothing was translated.
    const auto* error = dynamic_cast<const sqldb::DbError*>(&failure);
    if (!error) return std::nullopt;
    Error::Info info = describeDbError(*error);
    return automation::ErrorState{info.number, info.source, info.description, {}, 0};
}

// Registration is a side effect of initialising this constant. Nothing reads it, yet removing it
// would lose the numbers of errors that reach the trap directly.
[[maybe_unused]] const bool dbErrorsTrapped = automation::addErrorTranslator(trappedDbError);

}  // namespace

// Kinds may share a number and differ only in SQLSTATE: Syntax and DivideByZero are both
// CommandError, but 42000 and 22012. Syntax and Raised share both, so just the message tells them
// apart. With no default case, a compiler can warn when a new ErrorCode has no mapping.
Error::Info describeDbError(const sqldb::DbError& error) {
    using sqldb::ErrorCode;
    Error::Info info;
    info.source = std::string(kProviderSource);
    info.description = error.message();
    info.nativeError = error.nativeError();
    switch (error.code()) {
        case ErrorCode::Constraint:
            info.number = err::IntegrityViolation;
            info.sqlState = "23000";
            break;
        case ErrorCode::Busy:
            info.number = err::Timeout;
            info.sqlState = "HYT00";
            break;
        case ErrorCode::Timeout:
            info.number = err::Timeout;
            info.sqlState = "HYT00";
            break;
        case ErrorCode::Conflict:
            info.number = err::Generic;
            info.sqlState = "40001";
            break;
        case ErrorCode::NoSuchTable:
            info.number = err::NoSuchTable;
            info.sqlState = "42S02";
            break;
        case ErrorCode::NoSuchColumn:
            info.number = err::CommandError;
            info.sqlState = "42S22";
            break;
        case ErrorCode::Syntax:
            info.number = err::CommandError;
            info.sqlState = "42000";
            break;
        case ErrorCode::Unsupported:
            info.number = err::CommandError;
            info.sqlState = "42000";
            break;
        case ErrorCode::Conversion:
            info.number = err::CannotConvert;
            info.sqlState = "22018";
            break;
        case ErrorCode::DivideByZero:
            info.number = err::CommandError;
            info.sqlState = "22012";
            break;
        case ErrorCode::Raised:
            info.number = err::CommandError;
            info.sqlState = "42000";
            break;
        case ErrorCode::Transaction:
            info.number = err::NoTransaction;
            info.sqlState = "25000";
            break;
        case ErrorCode::NoSuchProcedure:
            info.number = err::CommandError;
            info.sqlState = "42000";
            break;
        case ErrorCode::Cursor:
            info.number = err::CommandError;
            info.sqlState = "24000";
            break;
        case ErrorCode::Refused:
            info.number = err::ValueRefused;
            info.sqlState = "22001";
            break;
        case ErrorCode::Other:
            info.number = err::Generic;
            info.sqlState = "HY000";
            break;
    }
    return info;
}

void raiseDbError(const sqldb::DbError& error, Errors* errors) {
    // A wait for another writer that a stop broke off (or that ran out with
    // a stop asked meanwhile): what waited wrote nothing.
    if (error.code() == sqldb::ErrorCode::Busy) automation::waitBrokenByStop();
    auto info = describeDbError(error);
    // The record carries the native error and SQLSTATE, which the raised error is not given.
    if (errors) errors->add(info);
    automation::raise(info.number, info.source, info.description);
}

// guardCommand calls this last, after automation errors and session stops have been rethrown, so
// neither is recorded here as a database error.
void raiseFailure(const std::exception& error, Errors* errors) {
    Error::Info info;
    info.number = err::Generic;
    info.source = std::string(kProviderSource);
    info.description = error.what();
    info.sqlState = "HY000";
    if (errors) errors->add(info);
    automation::raise(info.number, info.source, info.description);
}

}  // namespace ado
