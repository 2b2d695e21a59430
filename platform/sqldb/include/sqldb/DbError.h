#pragma once
// The one exception type of the database layers. Each kind has a stable code;
// the message is the database's or the engine's; line and position point into
// the text that was run when they are known. Messages never carry passwords or
// the values of string literals.

#include <stdexcept>
#include <string>

namespace sqldb {

enum class ErrorCode {
    Constraint,   // NOT NULL, UNIQUE, PRIMARY KEY, CHECK, FOREIGN KEY
    Busy,         // database locked by another connection beyond the busy timeout
    NoSuchTable,  // also views, procedures' tables, unknown catalogues
    NoSuchColumn,
    Syntax,       // malformed text
    Unsupported,  // a construct the engine does not know
    Conversion,   // text that is not a number or a date where one is needed
    DivideByZero,
    Raised,           // RAISERROR from a batch
    Transaction,      // COMMIT without BEGIN, transaction misuse
    NoSuchProcedure,  // EXEC of a name nobody registered
    Cursor,           // cursor misuse (unknown, not open, declared twice)
    Timeout,          // the text ran beyond its time limit (see Deadline.h)
    Conflict,         // deadlock or serialization failure: the transaction was undone; run it again
    Refused,          // a value its column cannot hold, refused before anything was written (StoredValue.h)
    Other
};

const char* errorCodeName(ErrorCode code);

class DbError : public std::runtime_error {
public:
    DbError(ErrorCode code, std::string message, int nativeError = 0, int line = 0, int position = 0);

    ErrorCode code() const { return code_; }
    // SQL Server error number when the engine knows it (8134 division by zero,
    // 245 conversion, 208 invalid object, 207 invalid column, 50000 RAISERROR ...),
    // else the SQLite extended result code, else 0.
    int nativeError() const { return native_; }
    const std::string& message() const { return message_; }
    int line() const { return line_; }          // 1-based; 0 when unknown
    int position() const { return position_; }  // 1-based column within the line; 0 when unknown
    int severity() const { return severity_; }
    int state() const { return state_; }
    void setSeverity(int severity, int state) {
        severity_ = severity;
        state_ = state;
    }

    // The same error placed at a line and position, unless it already has one.
    DbError at(int line, int position) const;

private:
    static std::string describe(const std::string& message, int line, int position);
    ErrorCode code_;
    int native_;
    std::string message_;
    int line_;
    int position_;
    int severity_ = 16;
    int state_ = 1;
};

}  // namespace sqldb
