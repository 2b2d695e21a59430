#pragma once
// Error numbers of the ADO layer as callers see them in Err.Number.
//
// Errors of the objects themselves (no current record, object closed ...)
// carry ADO's small numbers and the object's ProgID as source
// ("ADODB.Recordset"). Errors of the database carry a stable number per
// kind (below), kProviderSource as source and the database's own message;
// the same error is also put into the connection's Errors collection with
// its native error number and SQLSTATE.
#include <cstdint>
#include <string_view>

namespace ado {

// Source of every error that comes from the database.
inline constexpr std::string_view kProviderSource = "SQLite Provider";

namespace err {
// Errors of the ADO objects.
constexpr int32_t InvalidArgument = 3001;
constexpr int32_t NoCurrentRecord = 3021;
constexpr int32_t IllegalOperation = 3219;
constexpr int32_t FeatureNotAvailable = 3251;
constexpr int32_t ItemNotFound = 3265;
constexpr int32_t ObjectInCollection = 3367;
constexpr int32_t ObjectNotSet = 3420;
constexpr int32_t DataConversion = 3421;
constexpr int32_t ObjectClosed = 3704;
constexpr int32_t ObjectOpen = 3705;
constexpr int32_t ProviderNotFound = 3706;
constexpr int32_t InvalidParamInfo = 3708;
constexpr int32_t InvalidConnection = 3709;

// Errors of the database, one number per kind.
constexpr int32_t Generic = static_cast<int32_t>(0x80004005u);             // E_FAIL: open failures, other
constexpr int32_t CommandError = static_cast<int32_t>(0x80040E14u);        // syntax, unknown column, RAISERROR ...
constexpr int32_t CannotConvert = static_cast<int32_t>(0x80040E07u);       // text that is not a number or date
constexpr int32_t IntegrityViolation = static_cast<int32_t>(0x80040E2Fu);  // constraint violations
constexpr int32_t Timeout = static_cast<int32_t>(0x80040E31u);  // CommandTimeout ran out (also waiting for a writer)
constexpr int32_t NoSuchTable = static_cast<int32_t>(0x80040E37u);         // unknown table, view or catalogue
constexpr int32_t NoTransaction = static_cast<int32_t>(0x8004D00Eu);       // commit/rollback without a transaction
constexpr int32_t MultipleStepErrors = static_cast<int32_t>(0x80040E21u);  // a value the field cannot take
constexpr int32_t RowDeleted = static_cast<int32_t>(0x80040E23u);          // the current row was deleted
constexpr int32_t RowNotFound = static_cast<int32_t>(0x80040E38u);         // UpdateBatch: row changed or gone
constexpr int32_t ValueRefused =
    static_cast<int32_t>(0x80040E57u);  // a value its column cannot hold, refused unwritten
}  // namespace err

// Raises an error of an ADO object with ADO's text for the number.
[[noreturn]] void raiseAdo(int32_t number, std::string_view source, std::string_view description = {});

// ADO's own text for one of its error numbers above.
std::string_view adoErrorText(int32_t number);

}  // namespace ado
