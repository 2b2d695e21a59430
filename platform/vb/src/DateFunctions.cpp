/*
 * Calculates with dates and times: builds them from parts, adds and counts intervals, and takes
 * parts out. A date is split into DateParts, the arithmetic runs on months, seconds or whole day
 * numbers, and makeDate builds the result again. DateAdd, DateDiff and DatePart share intervalOf
 * to read the interval text, which raises an error for an unknown code. The only state used is the
 * shared Clock, read by Now and Timer.
 */
#include <cmath>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"

namespace vb {

using automation::Date;
using automation::DateParts;
using automation::daysInMonth;
using automation::raise;
namespace err = automation::err;

namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(std::string_view s) {
    auto is = [&](std::string_view name) { return automation::iequals(s, name); };
    if (is("yyyy")) return Interval::Year;
    if (is("q")) return Interval::Quarter;
    if (is("m")) return Interval::Month;
    if (is("y")) return Interval::DayOfYear;
    if (is("d")) return Interval::Day;
    if (is("w")) return Interval::Weekday;
    if (is("ww")) return Interval::Week;
    if (is("h")) return Interval::Hour;
    if (is("n")) return Interval::Minute;
    if (is("s")) return Interval::Second;
    raise(err::InvalidCall, "DateAdd", "Invalid interval: " + std::string(s));
}

// Rounds toward negative infinity, where C++ division rounds toward zero: floorDiv(-1, 7) is -1
// and floorMod(-1, 7) is 6. Days before day 0 and months counted backwards need this.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// The system setting counts as Sunday; the other enumerators must hold 1 (Sunday) to 7, as
// weekdayOf expects.
int firstDay(DayOfWeek d) { return d == DayOfWeek::UseSystem ? 1 : static_cast<int>(d); }

// Day number (days since 1899-12-30) of a civil date.
int64_t dayNumber(int y, int m, int d) { return automation::datePart(automation::makeDate(y, m, d)); }
int64_t dayNumber(const DateParts& p) { return dayNumber(p.year, p.month, p.day); }

Date checked(Date d) {
    if (!std::isfinite(d.serial) || d.serial < -657434.0 || d.serial >= 2958466.0) raise(err::InvalidCall);
    return d;
}

double secondsOf(const DateParts& p) { return p.second + p.millisecond / 1000.0; }

// Weekday 1..7 of a day number, counted from `first` (1 = Sunday).
int weekdayOf(int64_t day, int first) {
    int sundayBased = static_cast<int>(floorMod(day + 6, 7)) + 1;  // day 0 was a Saturday
    // Saturday is 7 here; with Monday (2) as the first day it becomes floorMod(5, 7) + 1 = 6.
    return static_cast<int>(floorMod(sundayBased - first, 7)) + 1;
}

// The day number on which week 1 of `year` starts.
int64_t firstWeekStart(int year, int first, FirstWeekOfYear rule) {
    int64_t jan1 = dayNumber(year, 1, 1);
    int64_t weekStartOfJan1 = jan1 - (weekdayOf(jan1, first) - 1);
    switch (rule) {
        // Week 1 is the week that holds January 4. For 2021 with Monday first it starts on January
        // 4 itself, as January 1 was a Friday.
        case FirstWeekOfYear::FirstFourDays: {
            int64_t jan4 = jan1 + 3;
            return jan4 - (weekdayOf(jan4, first) - 1);
        }
        case FirstWeekOfYear::FirstFullWeek: return weekStartOfJan1 == jan1 ? jan1 : weekStartOfJan1 + 7;
        default: return weekStartOfJan1;
    }
}

// Days before week 1 belong to the last week of the year before: 1 January 2021, with Monday first
// and FirstFourDays, counts from 30 December 2019 and gives 368 / 7 + 1 = 53.
int weekOfYear(const DateParts& p, int first, FirstWeekOfYear rule) {
    int64_t day = dayNumber(p);
    int year = p.year;
    int64_t start = firstWeekStart(year, first, rule);
    if (day < start) start = firstWeekStart(year - 1, first, rule);
    else if (rule != FirstWeekOfYear::Jan1 && rule != FirstWeekOfYear::UseSystem) {
        // Late December days can already lie in week 1 of the next year. The Jan1 rule skips this,
        // so 31 December stays in week 53 or 54.
        int64_t next = firstWeekStart(year + 1, first, rule);
        if (day >= next) start = next;
    }
    return static_cast<int>((day - start) / 7) + 1;
}

}  // namespace

Date Now() { return Clock::instance().now(); }
Date Today() { return DateValue(Now()); }
Date TimeOfDay() { return TimeValue(Now()); }
double Timer() { return Clock::instance().timer(); }

// Years 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999. The range check reads the
// year back from the built date, since month and day can move it.
Date DateSerial(int32_t year, int32_t month, int32_t day) {
    if (year >= 0 && year <= 29) year += 2000;
    else if (year >= 30 && year <= 99) year += 1900;
    Date d = automation::makeDate(year, month, day);
    int y = automation::splitDate(d).year;
    if (y < 100 || y > 9999) raise(err::InvalidCall);
    return d;
}

Date TimeSerial(int32_t hour, int32_t minute, int32_t second) {
    // Summed as doubles, so large arguments do not overflow int32_t, and negative ones balance
    // out: (1, -30, 0) is 1800 seconds, half past midnight.
    double secs = hour * 3600.0 + minute * 60.0 + second;
    return checked(automation::makeDate(1899, 12, 30, 0, 0, secs));
}

Date DateAdd(std::string_view interval, double number, Date date) {
    if (!std::isfinite(number) || std::fabs(number) > 1e12) raise(err::InvalidCall);
    auto n = static_cast<int64_t>(automation::roundHalfEven(number));
    DateParts p = automation::splitDate(date);
    // Moves the month and keeps the time of day, cutting the day to the length of the new month:
    // 31 January 2024 plus 1 gives 29 February.
    auto addMonths = [&](int64_t months) {
        int64_t total = p.year * 12LL + (p.month - 1) + months;
        int64_t y = floorDiv(total, 12);
        int m = static_cast<int>(floorMod(total, 12)) + 1;
        if (y < 100 || y > 9999) raise(err::InvalidCall);
        int d = std::min(p.day, daysInMonth(static_cast<int>(y), m));
        return automation::makeDate(static_cast<int>(y), m, d, p.hour, p.minute, secondsOf(p));
    };
    // Splits off whole days with floor, so the rest counts forward: minus one hour becomes one day
    // back plus 82800 seconds.
    auto addSeconds = [&](double secs) {
        double days = std::floor(secs / 86400.0);
        return checked(automation::makeDate(p.year, p.month, p.day + static_cast<int>(days), p.hour, p.minute,
                                            secondsOf(p) + (secs - days * 86400.0)));
    };
    switch (intervalOf(interval)) {
        case Interval::Year: return addMonths(n * 12);
        case Interval::Quarter: return addMonths(n * 3);
        case Interval::Month: return addMonths(n);
        case Interval::DayOfYear:
        case Interval::Day:
        // The weekday interval adds plain calendar days; weekends are not skipped.
        case Interval::Weekday: return addSeconds(static_cast<double>(n) * 86400.0);
        case Interval::Week: return addSeconds(static_cast<double>(n) * 7 * 86400.0);
        case Interval::Hour: return addSeconds(static_cast<double>(n) * 3600.0);
        case Interval::Minute: return addSeconds(static_cast<double>(n) * 60.0);
        case Interval::Second: return addSeconds(static_cast<double>(n));
    }
    raise(err::InvalidCall);
}

// Counts boundaries crossed, not time elapsed: 31 December to 1 January is one year, and 9:59 to
// 10:01 is one hour. Weekday differs: it counts whole periods of seven days, rounded toward zero.
int64_t DateDiff(std::string_view interval, Date first, Date second, DayOfWeek firstDayOfWeek, FirstWeekOfYear) {
    DateParts a = automation::splitDate(first), b = automation::splitDate(second);
    int64_t da = dayNumber(a), db = dayNumber(b);
    switch (intervalOf(interval)) {
        case Interval::Year: return b.year - a.year;
        case Interval::Quarter: return (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
        case Interval::Month: return (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
        case Interval::DayOfYear:
        case Interval::Day: return db - da;
        case Interval::Weekday: return (db - da) / 7;
        case Interval::Week: {
            // From Saturday (day 0) to Sunday (day 1) with f = 1 the floors are -1 and 0, so one
            // week start is counted.
            int f = firstDay(firstDayOfWeek);
            // Day number 1 (1899-12-31) was a Sunday, so day f starts a week beginning on weekday f.
            return floorDiv(db - f, 7) - floorDiv(da - f, 7);
        }
        case Interval::Hour: return (db * 24 + b.hour) - (da * 24 + a.hour);
        case Interval::Minute: return (db * 1440 + b.hour * 60 + b.minute) - (da * 1440 + a.hour * 60 + a.minute);
        case Interval::Second:
            return (db * 86400 + b.hour * 3600 + b.minute * 60 + b.second) -
                   (da * 86400 + a.hour * 3600 + a.minute * 60 + a.second);
    }
    raise(err::InvalidCall);
}

int32_t DatePart(std::string_view interval, Date date, DayOfWeek firstDayOfWeek, FirstWeekOfYear firstWeekOfYear) {
    DateParts p = automation::splitDate(date);
    switch (intervalOf(interval)) {
        case Interval::Year: return p.year;
        case Interval::Quarter: return (p.month - 1) / 3 + 1;
        case Interval::Month: return p.month;
        case Interval::DayOfYear: return static_cast<int32_t>(dayNumber(p) - dayNumber(p.year, 1, 1)) + 1;
        case Interval::Day: return p.day;
        case Interval::Weekday: return weekdayOf(dayNumber(p), firstDay(firstDayOfWeek));
        case Interval::Week: return weekOfYear(p, firstDay(firstDayOfWeek), firstWeekOfYear);
        case Interval::Hour: return p.hour;
        case Interval::Minute: return p.minute;
        case Interval::Second: return p.second;
    }
    raise(err::InvalidCall);
}

int32_t Year(Date d) { return automation::splitDate(d).year; }
int32_t Month(Date d) { return automation::splitDate(d).month; }
int32_t Day(Date d) { return automation::splitDate(d).day; }
int32_t Hour(Date d) { return automation::splitDate(d).hour; }
int32_t Minute(Date d) { return automation::splitDate(d).minute; }
int32_t Second(Date d) { return automation::splitDate(d).second; }

int32_t Weekday(Date d, DayOfWeek firstDayOfWeek) {
    return weekdayOf(dayNumber(automation::splitDate(d)), firstDay(firstDayOfWeek));
}

// Rebuilds midnight from the date parts; TimeValue keeps the other half and puts the time on day
// 0, milliseconds included.
Date DateValue(Date d) {
    DateParts p = automation::splitDate(d);
    return automation::makeDate(p.year, p.month, p.day);
}

Date TimeValue(Date d) {
    DateParts p = automation::splitDate(d);
    return automation::makeDate(1899, 12, 30, p.hour, p.minute, secondsOf(p));
}

bool IsDate(const automation::Variant& value) {
    if (value.isDate()) return true;
    if (value.isString()) return automation::parseDate(value.str()).has_value();
    return false;
}

}  // namespace vb
