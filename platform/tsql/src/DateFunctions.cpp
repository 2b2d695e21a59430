// The date built-ins, run inside SQLite: DATEADD, DATEDIFF, DATEPART,
// DATENAME (also YEAR, MONTH, DAY), GETDATE and ISDATE.

#include <string>

#include "BuiltinRuntime.h"
#include "Conversions.h"
#include "DateParts.h"
#include "RuntimeArguments.h"
#include "SqliteRuntime.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace tsql::runtime {

using sqldb::DateTime;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;
using sqldb::Value;

namespace {

// The lookup matches lower-case names exactly, so the argument is folded first and "YEAR" and
// "year" name the same part. A word outside the table raises error 155, which quotes the folded
// word.
DatePart partOf(const Value& v) {
    std::string p = sqldb::toLowerAscii(v.toText());
    if (auto part = datePartNamed(p)) return *part;
    throw DbError(ErrorCode::Syntax, "'" + p + "' is not a recognized date part.", 155);
}

// Rounds towards minus infinity, where C++ division truncates towards zero; b must be positive.
// floorDiv(-1, 7) is -((1 + 6) / 7) = -1, while -1 / 7 is 0. Truncation would merge the units on
// either side of zero into one, and DATEDIFF would miss a boundary there.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The second modulo keeps day numbers before day 0 in range: day -2 gives -1 % 7 = -1, then 6, so
// 7 (Saturday). Day 0 gives 2, Monday.
int weekday(const DateTime& d) {                             // 1 = Sunday
    long long n = sqldb::dayNumber(d.year, d.month, d.day);  // day 0 is a Monday
    return static_cast<int>(((n + 1) % 7 + 7) % 7) + 1;
}

long long datePart(DatePart part, const DateTime& d) {
    int doy = static_cast<int>(sqldb::dayNumber(d.year, d.month, d.day) - sqldb::dayNumber(d.year, 1, 1)) + 1;
    switch (part) {
        case DatePart::Year: return d.year;
        case DatePart::Quarter: return (d.month - 1) / 3 + 1;
        case DatePart::Month: return d.month;
        case DatePart::DayOfYear: return doy;
        case DatePart::Day: return d.day;
        case DatePart::Week: {
            DateTime jan1{d.year, 1, 1};
            // Week 1 holds January 1 and ends on the first Saturday. When January 1 is a Saturday
            // (7), day 1 gives (1 + 7 - 2) / 7 + 1 = 1 and day 2, a Sunday, gives 7 / 7 + 1 = 2.
            return (doy + weekday(jan1) - 2) / 7 + 1;
        }
        case DatePart::Weekday: return weekday(d);
        case DatePart::Hour: return d.hour;
        case DatePart::Minute: return d.minute;
        case DatePart::Second: return d.second;
        case DatePart::Millisecond: return d.millisecond;
    }
    return 0;
}

}  // namespace

// Takes the part, the count and the date. A NULL count or date returns NULL before the part is
// even looked up; after that check readDate has a value or throws, so it can be dereferenced.
Value fnDateAdd(sqldb::Database&, std::span<const Value> a) {
    if (a[1].isNull() || a[2].isNull()) return Value();
    DatePart part = partOf(a[0]);
    long long n = integerOf(a[1]);
    DateTime d = *readDate(a[2]);
    std::int64_t ms = sqldb::toMilliseconds(d);
    const DbError overflow(ErrorCode::Conversion, "Adding a value to a 'datetime' column caused an overflow.", 517);
    // n units of that many milliseconds (or months) from the date; a count
    // beyond any date overflows instead of wrapping around.
    auto shifted = [&](long long unit) {
        long long by = 0, to = 0;
        if (__builtin_mul_overflow(n, unit, &by) || __builtin_add_overflow(ms, by, &to)) throw overflow;
        return sqldb::fromMilliseconds(to);
    };
    auto months = [&](long long unit) {
        long long by = 0;
        // 120000 months are 10000 years, more than the span of valid dates, so a larger count can
        // only overflow and is refused before addMonths sees it. Smaller counts that still leave
        // the calendar are caught by the year check below.
        if (__builtin_mul_overflow(n, unit, &by) || by > 120000 || by < -120000) throw overflow;
        return sqldb::addMonths(d, by);
    };
    switch (part) {
        case DatePart::Year: d = months(12); break;
        case DatePart::Quarter: d = months(3); break;
        case DatePart::Month: d = months(1); break;
        case DatePart::DayOfYear:
        case DatePart::Day:
        // Day of year, day and weekday all add whole days here; they differ only when a part is
        // read.
        case DatePart::Weekday: d = shifted(86400000LL); break;
        case DatePart::Week: d = shifted(7 * 86400000LL); break;
        case DatePart::Hour: d = shifted(3600000LL); break;
        case DatePart::Minute: d = shifted(60000LL); break;
        case DatePart::Second: d = shifted(1000LL); break;
        case DatePart::Millisecond: d = shifted(1); break;
    }
    // Tested before rounding: 23:59:59.999 on the last day of 9999 would round into the next year,
    // and here it gets error 517 like other overflows.
    if (d.year < 1753 || d.year > 9999 ||
        (d.year == 9999 && d.month == 12 && d.day == 31 && d.hour == 23 && d.minute == 59 && d.second == 59 &&
         d.millisecond > 997))
        throw overflow;
    // Rounding can swallow a small step: one millisecond added to .000 gives .001, which is stored
    // as .000 again.
    return Value(sqldb::formatDateTime(roundToDatetime(d)));
}

// getdate(): now, on a tick of datetime.
Value fnGetDate(sqldb::Database&, std::span<const Value>) {
    return Value(sqldb::formatDateTime(roundToDatetime(sqldb::now())));
}

// Counts the unit boundaries between the two dates, not the elapsed time: December 31 to January 1
// is one year, one month and one day. The result is negative when the second date is the earlier
// one.
Value fnDateDiff(sqldb::Database&, std::span<const Value> a) {
    if (a[1].isNull() || a[2].isNull()) return Value();
    DatePart part = partOf(a[0]);
    DateTime x = *readDate(a[1]), y = *readDate(a[2]);
    std::int64_t mx = sqldb::toMilliseconds(x), my = sqldb::toMilliseconds(y);
    long long dx = sqldb::dayNumber(x.year, x.month, x.day), dy = sqldb::dayNumber(y.year, y.month, y.day);
    long long r = 0;
    switch (part) {
        case DatePart::Year: r = y.year - x.year; break;
        // Numbers the quarters consecutively across years: December 2023 is 2023 * 4 + 3 = 8095
        // and January 2024 is 8096, so they lie one apart.
        case DatePart::Quarter: r = (y.year * 4 + (y.month - 1) / 3) - (x.year * 4 + (x.month - 1) / 3); break;
        case DatePart::Month: r = (y.year * 12 + y.month) - (x.year * 12 + x.month); break;
        case DatePart::DayOfYear:
        case DatePart::Day:
        case DatePart::Weekday: r = dy - dx; break;
        // Day 0 is a Monday, so adding 1 puts each Sunday on a multiple of 7: Saturday, day 5,
        // gives 6 / 7 = 0 and Sunday, day 6, gives 1.
        case DatePart::Week: r = floorDiv(dy + 1, 7) - floorDiv(dx + 1, 7); break;  // weeks start on Sunday
        // Each side is floored before subtracting, so 10:59 to 11:01 counts as one hour.
        case DatePart::Hour: r = floorDiv(my, 3600000LL) - floorDiv(mx, 3600000LL); break;
        case DatePart::Minute: r = floorDiv(my, 60000LL) - floorDiv(mx, 60000LL); break;
        case DatePart::Second: r = floorDiv(my, 1000LL) - floorDiv(mx, 1000LL); break;
        case DatePart::Millisecond: r = my - mx; break;
    }
    return Value(static_cast<std::int64_t>(r));
}

Value fnDatePart(sqldb::Database&, std::span<const Value> a) {
    if (a[1].isNull()) return Value();
    return Value(static_cast<std::int64_t>(datePart(partOf(a[0]), *readDate(a[1]))));
}

// A statement that writes a date's year or month (a hook row's period, say)
// runs this for every row: a part named in lower case, as the generator
// writes it, of a date in the stored shape is read from the text's digits,
// without the values the general entry makes of its arguments. Anything
// else goes to fnDatePart.
void datePartEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto part = datePartNamed(sqliteText(argv[0]));
        // An unknown part leaves the date empty too, so the single test below covers both
        // dereferences. A part in upper case also fails here and reaches fnDatePart, which folds
        // it or raises the error.
        const auto date = part ? canonicalDateOf(sqliteText(argv[1])) : std::nullopt;
        if (date) {
            sqlite3_result_int64(ctx, datePart(*part, *date));
            return;
        }
    }
    runBody(ctx, argc, argv, fnDatePart);
}

// Month and weekday come back as English names; the other parts are their DATEPART number as text,
// without padding, so the fifth day is "5".
Value fnDateName(sqldb::Database&, std::span<const Value> a) {
    if (a[1].isNull()) return Value();
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    DatePart part = partOf(a[0]);
    DateTime d = *readDate(a[1]);
    if (part == DatePart::Month) return Value(months[d.month - 1]);
    if (part == DatePart::Weekday) return Value(days[weekday(d) - 1]);
    return Value(std::to_string(datePart(part, d)));
}

// NULL and values that are not text give 0 rather than NULL, and blank text gives 0 without
// reaching the parser.
Value fnIsDate(sqldb::Database&, std::span<const Value> a) {
    if (!a[0].isText() || sqldb::trimBlanks(a[0].text()).empty()) return Value(std::int64_t{0});
    return Value(std::int64_t{sqldb::parseDateTime(a[0].text()) ? 1 : 0});
}

}  // namespace tsql::runtime
