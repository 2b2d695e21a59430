#pragma once
// Dates in the database are stored and compared in one canonical text form:
//
//     "yyyy-mm-dd hh:mm:ss.fff"   e.g. "2024-05-01 13:07:00.000"
//
// 23 characters, 24-hour clock, milliseconds always present, so that text order
// is time order. The ADO layer converts to and from VB dates (days since
// 1899-12-30, fraction = time of day) with toVbDate/fromVbDate, here only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sqldb {

struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;
};

// Reads the date forms the system writes and SQL Server accepts:
// canonical and ISO ("2024-05-01", "2024-05-01 13:07", "2024-05-01T13:07:00.5"),
// "2024/05/01", "2024.05.01", "20240501", "20240501 13:07:00", US "05/01/2024",
// the default SQL Server text "May  1 2024  1:07PM" (and "1 May 2024"),
// a time alone ("13:07", taken on 1900-01-01), AM/PM suffixes.
// The empty or all-blank text is 1900-01-01 00:00:00. Anything else gives nullopt.
std::optional<DateTime> parseDateTime(std::string_view text);

// The canonical form above.
std::string formatDateTime(const DateTime& value);
// The canonical form's 23 characters put in out[0..22], each field as its
// low digits: for a caller that has checked the fields are in range and may
// want only the front of it (the date alone, or without milliseconds).
void putCanonicalDateTime(const DateTime& value, char* out);
bool isCanonicalDateTime(std::string_view text);
// Canonical form of any readable date text; nullopt when it is not a date.
std::optional<std::string> canonicalDateTime(std::string_view text);

bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);

// Days since 1900-01-01 (SQL Server's day 0) and back.
std::int64_t dayNumber(int year, int month, int day);
DateTime fromDayNumber(std::int64_t days);

// Milliseconds since 1900-01-01 00:00:00.000 and back.
std::int64_t toMilliseconds(const DateTime& value);
DateTime fromMilliseconds(std::int64_t ms);

// VB/OLE dates: days since 1899-12-30, fraction of a day as time.
double toVbDate(const DateTime& value);
DateTime fromVbDate(double vbDate);

DateTime addMonths(const DateTime& value, std::int64_t months);

// The current local date and time. Tests set a fixed clock with setClock;
// an empty function restores the system clock.
DateTime now();
void setClock(std::function<DateTime()> clock);

}  // namespace sqldb
