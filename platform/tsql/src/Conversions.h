#pragma once
// SQL Server's conversions between text, numbers and dates, on sqldb::Values.
// The static type of the source ("from") matters where storage alone cannot
// tell: a date is stored as canonical text, a decimal as a double whose scale
// shows when it becomes text.

#include <optional>
#include <string>
#include <string_view>

#include "sqldb/ColumnType.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "sqldb/Value.h"

namespace tsql {

using sqldb::TypeInfo;
using sqldb::Value;

// CAST/CONVERT and assignment: the value as type "to". style applies to dates
// (and float text); -1 means the default. Throws DbError (Conversion) when the
// value does not convert.
Value convertValue(const Value& v, const TypeInfo& from, const TypeInfo& to, int style = -1);

// Implicit conversion of text towards a number (comparison with a number,
// arithmetic): integers stay Integer, other numbers become Real, "" is 0.
Value toNumber(const Value& v);
// The canonical date text of a value (text in any readable form, or a number of days).
Value toDate(const Value& v, int style = -1);
// Dates of any form as DateTime; nullopt for NULL. Throws for text that is not a date.
std::optional<sqldb::DateTime> readDate(const Value& v, int style = -1);
// The date of a text in the stored shape ("2024-05-01 13:07:00.000"); nullopt
// for another shape, or for a text of that shape that names no real day or time.
std::optional<sqldb::DateTime> canonicalDateOf(std::string_view text);

// datetime keeps time in steps of 1/300 second: milliseconds round to .000,
// .003 or .007 of their ten (…59.999 becomes the next second, .998 is .997).
// Throws DbError (Conversion) when rounding leaves the year 9999.
sqldb::DateTime roundToDatetime(const sqldb::DateTime& d);
// smalldatetime keeps whole minutes: 29.998 seconds round down, 29.999 up.
sqldb::DateTime roundToSmallDatetime(const sqldb::DateTime& d);
// The canonical text of a date written as text, as a datetime (or a
// smalldatetime) holds it; nullopt when the text is not a date.
std::optional<std::string> datetimeText(std::string_view text, bool small);

// Text of a number the way SQL Server writes its type: decimals with their
// scale ("5.00"), money with two places, float with up to six significant digits.
std::string numberText(const Value& v, const TypeInfo& from);
// Text of a date in a CONVERT style (0 = "May  1 2024 12:00AM").
std::string dateText(const sqldb::DateTime& d, int style);

// Rounds half away from zero at scale decimal places (negative scale rounds to tens...).
double roundDecimal(double v, int scale);
// Cuts a value toward zero at scale places.
double truncateDecimal(double v, int scale);

struct ParsedNumber {
    bool integral = false;
    long long integer = 0;
    double real = 0;
};
// A number written as text ("12", " -1.5 ", "1e3"); nullopt otherwise.
std::optional<ParsedNumber> parseNumber(std::string_view text);

sqldb::DbError conversionError(const char* toTypeName, int native = 245);

// The value a char, varchar, nchar or nvarchar column of that declared length
// stores (see sqldb::declaredLength): the value itself when it fits; without
// the trailing blanks beyond the length; otherwise DbError 8152, since
// characters would be lost. Other columns take the value as it is.
Value fitToColumn(const Value& v, const TypeInfo& column);
// The same for a value of type "from" on its way into the column: converted, then fitted.
Value valueForColumn(const Value& v, const TypeInfo& from, const TypeInfo& column);

// Characters of a UTF-8 text: the first n, from start (0-based), ...
std::string utf8Substring(std::string_view s, long long start, long long count);

}  // namespace tsql
