#pragma once
// VB's conversion functions and the text forms of numbers and dates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace automation {

inline std::string CStr(const Variant& v) { return v.toString(); }
inline int16_t CInt(const Variant& v) { return v.toInteger(); }
inline int32_t CLng(const Variant& v) { return v.toLong(); }
inline double CDbl(const Variant& v) { return v.toDouble(); }
inline Currency CCur(const Variant& v) { return v.toCurrency(); }
inline bool CBool(const Variant& v) { return v.toBool(); }
inline Date CDate(const Variant& v) { return v.toDate(); }
inline uint8_t CByte(const Variant& v) { return v.toByte(); }
// CVar-like helper for optional arguments: the value, or `fallback` when Missing.
inline Variant valueOr(const Variant& v, Variant fallback) { return v.isMissing() ? fallback : v; }

// Reads a number the way VB converts text: blanks around it, a sign, digit
// grouping with ",", a decimal point, an exponent (E or D), or &H / &O
// prefixes. Nothing is returned when the text is not wholly a number.
std::optional<double> parseNumber(std::string_view text);

// Reads a date or time the way CDate does: "yyyy-mm-dd", "yyyy/mm/dd",
// "yyyy.mm.dd", "mm/dd/yyyy", "yyyymmdd" only with a time, each optionally
// followed by "hh:mm[:ss[.fff]]" and AM/PM; or a time alone.
std::optional<Date> parseDate(std::string_view text);

// CStr of a Double (15 significant digits) and of a Single (7).
std::string formatDouble(double d);
std::string formatSingle(float f);
std::string formatCurrency(Currency c);

// The general date text used wherever a date becomes text without a format:
// "yyyy-mm-dd hh:nn:ss", the date alone when the time is midnight, the time
// alone when the date is the zero date (1899-12-30).
std::string formatGeneralDate(Date d);

// Dates from parts and back. Month and day overflow roll over as DateSerial does.
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};
Date makeDate(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
DateParts splitDate(Date d);  // rounded to the millisecond
// The days of `month` (1..12) in `year`, February's by the Gregorian rule.
int daysInMonth(int year, int month);
// Whole days part (as VB keeps it: truncated toward zero) and time fraction (0..1).
int64_t datePart(Date d);
double timePart(Date d);
Date combine(int64_t days, double timeFraction);

// Round half to even, as CInt/CLng/CCur do.
double roundHalfEven(double d);

}  // namespace automation
