/*
 * Gives each error code a fixed phrase and builds the exception that the library throws. The
 * constructor puts the place in the text into what() and keeps the bare message apart, so that
 * at() can make a copy with a place without writing one twice.
 */
#include "sqldb/DbError.h"

namespace sqldb {

const char* errorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Constraint: return "constraint violation";
        case ErrorCode::Busy: return "database busy";
        case ErrorCode::NoSuchTable: return "no such table";
        case ErrorCode::NoSuchColumn: return "no such column";
        case ErrorCode::Syntax: return "syntax error";
        case ErrorCode::Unsupported: return "unsupported construct";
        case ErrorCode::Conversion: return "conversion error";
        case ErrorCode::DivideByZero: return "division by zero";
        case ErrorCode::Raised: return "raised error";
        case ErrorCode::Transaction: return "transaction error";
        case ErrorCode::NoSuchProcedure: return "no such procedure";
        case ErrorCode::Cursor: return "cursor error";
        case ErrorCode::Timeout: return "timeout";
        case ErrorCode::Conflict: return "transaction conflict";
        case ErrorCode::Refused: return "value refused by its column";
        case ErrorCode::Other: return "database error";
    }
    return "database error";
}

DbError::DbError(ErrorCode code, std::string message, int nativeError, int line, int position)
    : std::runtime_error(describe(message, line, position)),
      code_(code),
      native_(nativeError),
      message_(std::move(message)),
      line_(line),
      position_(position) {}

std::string DbError::describe(const std::string& message, int line, int position) {
    if (line <= 0) return message;
    std::string s = message + " (line " + std::to_string(line);
    if (position > 0) s += ", position " + std::to_string(position);
    return s + ")";
}

DbError DbError::at(int line, int position) const {
    // A place already known is kept, so outer callers may call this freely.
    if (line_ > 0) return *this;
    DbError e(code_, message_, native_, line, position);
    // The constructor takes neither of these, so the copy would lose them.
    e.severity_ = severity_;
    e.state_ = state_;
    return e;
}

}  // namespace sqldb
