/*
 * Checks the date functions against fixed dates: building from parts, adding and counting
 * intervals, taking parts, and telling what reads as a date. Most results are compared through
 * formatGeneralDate, which shows a bare date without a time and a time on day zero without a date.
 * The cases sit on month ends, leap days, year changes and day zero, where serial arithmetic is
 * easiest to break.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "automation/Convert.h"
#include "vb/DateTime.h"

using automation::Date;
using automation::formatGeneralDate;
using automation::makeDate;
using automation::Variant;
using namespace vb;

TEST(Dates, SerialsRollOver) {
    EXPECT_EQ(formatGeneralDate(DateSerial(2024, 13, 1)), "2025-01-01");
    // Day 0 is the day before the 1st, so this also finds the leap day; month 0 below is likewise
    // the December before.
    EXPECT_EQ(formatGeneralDate(DateSerial(2024, 3, 0)), "2024-02-29");
    EXPECT_EQ(formatGeneralDate(DateSerial(2024, 0, 15)), "2023-12-15");
    // Two-digit years get a century: 24 becomes 2024 and 99 becomes 1999.
    EXPECT_EQ(formatGeneralDate(DateSerial(24, 5, 1)), "2024-05-01");
    EXPECT_EQ(formatGeneralDate(DateSerial(99, 5, 1)), "1999-05-01");
    // Day zero is 1899-12-30, so 25 hours make one day and one hour, and the date shows.
    EXPECT_EQ(formatGeneralDate(TimeSerial(25, 0, 0)), "1899-12-31 01:00:00");
    EXPECT_EQ(formatGeneralDate(TimeSerial(12, -15, 0)), "11:45:00");
    EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), automation::err::InvalidCall);
}

TEST(Dates, Add) {
    const Date jan31 = makeDate(2024, 1, 31, 10, 30, 0);
    struct Case {
        const char* interval;
        double n;
        const char* text;
    };
    // Month steps keep the day where they can and otherwise stop at the month's end: January 31
    // plus 13 months is February 28, 2025. A fractional count is rounded first, halves to even, so
    // 1.5 and 2.5 days both add 2.
    const Case cases[] = {
        {"m", 1, "2024-02-29 10:30:00"},  {"M", 13, "2025-02-28 10:30:00"},  {"yyyy", -1, "2023-01-31 10:30:00"},
        {"q", 1, "2024-04-30 10:30:00"},  {"d", 1, "2024-02-01 10:30:00"},   {"d", -31, "2023-12-31 10:30:00"},
        {"ww", 2, "2024-02-14 10:30:00"}, {"h", 14, "2024-02-01 00:30:00"},  {"n", -31, "2024-01-31 09:59:00"},
        {"s", 90, "2024-01-31 10:31:30"}, {"d", 1.5, "2024-02-02 10:30:00"}, {"d", 2.5, "2024-02-02 10:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " " + std::to_string(c.n));
        EXPECT_EQ(formatGeneralDate(DateAdd(c.interval, c.n, jan31)), c.text);
    }
    EXPECT_EQ(errorOf([&] { DateAdd("x", 1, jan31); }), automation::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { DateAdd("yyyy", 9000, jan31); }), automation::err::InvalidCall);
}

// What counts is how often the calendar unit changes, not the time elapsed: a and b are two
// seconds apart, yet differ by one year.
TEST(Dates, DiffCountsBoundaries) {
    const Date a = makeDate(2023, 12, 31, 23, 59, 59);
    const Date b = makeDate(2024, 1, 1, 0, 0, 1);
    EXPECT_EQ(DateDiff("yyyy", a, b), 1);
    EXPECT_EQ(DateDiff("q", a, b), 1);
    EXPECT_EQ(DateDiff("m", a, b), 1);
    EXPECT_EQ(DateDiff("d", a, b), 1);
    EXPECT_EQ(DateDiff("h", a, b), 1);
    EXPECT_EQ(DateDiff("n", a, b), 1);
    EXPECT_EQ(DateDiff("s", a, b), 2);
    EXPECT_EQ(DateDiff("d", b, a), -1);
    // 2024-01-06 is a Saturday, 2024-01-07 a Sunday.
    EXPECT_EQ(DateDiff("ww", makeDate(2024, 1, 6), makeDate(2024, 1, 7)), 1);
    // "ww" counts the first weekdays passed. Sunday to Saturday passes no further Sunday, while
    // Saturday to Monday passes one Monday.
    EXPECT_EQ(DateDiff("ww", makeDate(2024, 1, 7), makeDate(2024, 1, 13)), 0);
    EXPECT_EQ(DateDiff("ww", makeDate(2024, 1, 6), makeDate(2024, 1, 8), DayOfWeek::Monday), 1);
    // "w" counts whole spans of seven days: 13 days hold one.
    EXPECT_EQ(DateDiff("w", makeDate(2024, 1, 1), makeDate(2024, 1, 14)), 1);
    // The two times lie on either side of day zero, where the serial changes sign; twelve hours
    // apart, they still cross one midnight.
    EXPECT_EQ(DateDiff("d", makeDate(1899, 12, 29, 18, 0, 0), makeDate(1899, 12, 30, 6, 0, 0)), 1);
}

TEST(Dates, PartsAndWeekdays) {
    const Date d = makeDate(2024, 3, 5, 14, 7, 9);  // a Tuesday
    EXPECT_EQ(Year(d), 2024);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 5);
    EXPECT_EQ(Hour(d), 14);
    EXPECT_EQ(Minute(d), 7);
    EXPECT_EQ(Second(d), 9);
    EXPECT_EQ(Weekday(d), 3);
    EXPECT_EQ(Weekday(d, DayOfWeek::Monday), 2);
    EXPECT_EQ(Weekday(Date{0}), 7);  // 1899-12-30 was a Saturday
    EXPECT_EQ(DatePart("q", d), 1);
    // 31 days of January, 29 of February and 5 of March.
    EXPECT_EQ(DatePart("y", d), 65);
    EXPECT_EQ(DatePart("w", d), 3);
    EXPECT_EQ(DatePart("ww", makeDate(2024, 1, 6)), 1);
    EXPECT_EQ(DatePart("ww", makeDate(2024, 1, 7)), 2);
    // ISO-style weeks: 2021-01-01 (a Friday) belongs to the last week of 2020.
    EXPECT_EQ(DatePart("ww", makeDate(2021, 1, 1), DayOfWeek::Monday, FirstWeekOfYear::FirstFourDays), 53);
    // This Monday's week has five days in 2025, so it is week 1 of that year.
    EXPECT_EQ(DatePart("ww", makeDate(2024, 12, 30), DayOfWeek::Monday, FirstWeekOfYear::FirstFourDays), 1);
    EXPECT_EQ(DatePart("ww", makeDate(2023, 1, 1), DayOfWeek::Sunday, FirstWeekOfYear::FirstFullWeek), 1);
    // A Saturday before the year's first full week belongs to the last week of 2021; a year
    // earlier in the list, 2023 opens on a Sunday and starts with week 1.
    EXPECT_EQ(DatePart("ww", makeDate(2022, 1, 1), DayOfWeek::Sunday, FirstWeekOfYear::FirstFullWeek), 52);
    EXPECT_EQ(formatGeneralDate(DateValue(d)), "2024-03-05");
    EXPECT_EQ(formatGeneralDate(TimeValue(d)), "14:07:09");
}

TEST(Dates, IsDate) {
    EXPECT_TRUE(IsDate(Variant(makeDate(2024, 1, 1))));
    EXPECT_TRUE(IsDate(Variant("2024-05-01")));
    EXPECT_TRUE(IsDate(Variant("2024/5/1 08:30")));
    EXPECT_TRUE(IsDate(Variant("08:30:00")));
    EXPECT_FALSE(IsDate(Variant("2024-02-30")));
    // A plain number is no date here, although Format accepts one as a serial.
    EXPECT_FALSE(IsDate(Variant(45000)));
    EXPECT_FALSE(IsDate(Variant("abc")));
    EXPECT_FALSE(IsDate(Variant::null()));
}
