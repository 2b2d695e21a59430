/*
 * Pins down the date and rounding arithmetic as tables of inputs and exact results, without a
 * database. Dates go from text to fields and back to one canonical text, to VB's floating-point
 * dates, and to day numbers counted from 1900-01-01. The rounding tests cover halves, values that
 * need no rounding, quotients and extreme magnitudes. The clock is replaceable shared state, so
 * the test that fixes it also puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sqldb/DateTime.h"

using namespace sqldb;

TEST(DateTime, ReadsTheFormsTheSystemWrites) {
    // Slashed dates with the year last are read month first: 05/01/2024 is the first of May. A
    // missing date, as in "13:30" or blank text, becomes 1900-01-01, and a missing time becomes
    // midnight. On the 12-hour clock 12:00AM is hour 0, while 12:15PM stays 12:15.
    struct Case {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"2024-05-01", "2024-05-01 00:00:00.000"},
        {"2024/5/1", "2024-05-01 00:00:00.000"},
        {"20240501", "2024-05-01 00:00:00.000"},
        {"2024-05-01 13:07", "2024-05-01 13:07:00.000"},
        {"2024-05-01T13:07:05.5", "2024-05-01 13:07:05.500"},
        {"2024-05-01 1:07:05PM", "2024-05-01 13:07:05.000"},
        {"20240501 08:00:00", "2024-05-01 08:00:00.000"},
        {"05/01/2024", "2024-05-01 00:00:00.000"},
        {"May  1 2024 12:00AM", "2024-05-01 00:00:00.000"},
        {"Jan  1 1900 12:15PM", "1900-01-01 12:15:00.000"},
        {"1 May 2024", "2024-05-01 00:00:00.000"},
        {"", "1900-01-01 00:00:00.000"},
        {"   ", "1900-01-01 00:00:00.000"},
        {"13:30", "1900-01-01 13:30:00.000"},
        {"2024-02-29 23:59:59.999", "2024-02-29 23:59:59.999"},
    };
    for (const auto& c : cases) {
        auto d = parseDateTime(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(formatDateTime(*d), c.canonical) << c.text;
    }
}

TEST(DateTime, RefusesWhatIsNoDate) {
    // A refusal is an empty optional, not an exception. The list holds impossible days, months and
    // hours, a bare number, and a valid date followed by stray text.
    for (const char* bad : {"abc", "2023-02-29", "2024-13-01", "2024-05-01 25:00", "12", "2024-05-01 x"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << bad;
}

TEST(DateTime, WritesEveryFieldInItsPlaceAndFarDatesAsPrinted) {
    // The fields run from year to millisecond. Years are padded to four characters and never cut:
    // 10000 takes five, and -1 becomes "-001" because the sign counts towards the width.
    struct Case {
        DateTime date;
        const char* text;
    } cases[] = {
        {{2024, 5, 1, 13, 7, 5, 500}, "2024-05-01 13:07:05.500"},
        {{1, 1, 1, 0, 0, 0, 0}, "0001-01-01 00:00:00.000"},
        {{9999, 12, 31, 23, 59, 59, 997}, "9999-12-31 23:59:59.997"},
        {{1900, 10, 9, 8, 7, 6, 43}, "1900-10-09 08:07:06.043"},
        {{10000, 1, 1, 0, 0, 0, 0}, "10000-01-01 00:00:00.000"},
        {{-1, 12, 31, 0, 0, 0, 5}, "-001-12-31 00:00:00.005"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDateTime(c.date), c.text);
}

TEST(DateTime, VbDatesRoundTrip) {
    DateTime d{2024, 5, 1, 12, 0, 0, 0};
    // Day 0 is 1899-12-30, two days before the origin of dayNumber(), so 2024-05-01 is 45413 here
    // and 45411 there; noon adds .5.
    EXPECT_DOUBLE_EQ(toVbDate(d), 45413.5);
    EXPECT_EQ(fromVbDate(45413.5), d);
    EXPECT_EQ(formatDateTime(fromVbDate(0)), "1899-12-30 00:00:00.000");
    // For negative values the fraction still counts forward from midnight: -1.25 is day -1,
    // 1899-12-29, plus a quarter day, so 06:00. Plain arithmetic would give 18:00 on the day
    // before.
    EXPECT_EQ(formatDateTime(fromVbDate(-1.25)), "1899-12-29 06:00:00.000");
    EXPECT_DOUBLE_EQ(toVbDate(*parseDateTime("1899-12-29 06:00")), -1.25);
}

TEST(DateTime, DayNumbersAndMonths) {
    EXPECT_EQ(dayNumber(1900, 1, 1), 0);
    EXPECT_EQ(dayNumber(2024, 5, 1), 45411);
    EXPECT_EQ(fromDayNumber(45411), (DateTime{2024, 5, 1}));
    // When the target month is shorter, the day is cut to its last: 31 January plus one month
    // gives 29 February in a leap year.
    EXPECT_EQ(addMonths(DateTime{2024, 1, 31}, 1), (DateTime{2024, 2, 29}));
    EXPECT_EQ(addMonths(DateTime{2024, 3, 15}, -14), (DateTime{2023, 1, 15}));
    // Far back the month stays a month (the caller refuses the year).
    EXPECT_EQ(addMonths(DateTime{1, 1, 31}, -13), (DateTime{-1, 12, 31}));
    // 30001 months are 2500 years and one month, so January steps back to December of year -477. A
    // remainder that kept the minus sign would give an invalid month.
    EXPECT_EQ(addMonths(DateTime{2024, 1, 31}, -30001).month, 12);
}

TEST(DateTime, ClockCanBeFixed) {
    setClock([] { return DateTime{2020, 2, 2, 10, 0, 0, 0}; });
    EXPECT_EQ(formatDateTime(now()), "2020-02-02 10:00:00.000");
    // An empty function restores the real clock. Without this, later callers of now() in the
    // process would still see the fixed time.
    setClock({});
    EXPECT_GT(now().year, 2020);
}

#include "sqldb/Decimal.h"

TEST(Decimal, RoundsHalfAwayFromZeroOnTheWrittenDigits) {
    // The double nearest 2.675 lies slightly below it, so rounding its binary value would give
    // 2.67; the decimal digits as written decide instead. A negative scale rounds left of the
    // point: 1234.5 at -2 gives 1200.
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(-2.675, 2), -2.68);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(1234.5, -2), 1200);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(99.995, 2), 100);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(12.34567, 4), 12.3457);
}

// A value that already has no more places than the scale comes back as the
// very same double (the common case, answered without writing digits).
TEST(Decimal, AValueAtItsScaleComesBackUnchanged) {
    const std::pair<double, int> kept[] = {{0.1, 2},        {0.3, 2}, {19.99, 2},       {-0.07, 2},         {117, 2},
                                           {1234567.89, 2}, {39, 0},  {12.3456789, 10}, {99999999999.99, 2}};
    for (const auto& [value, scale] : kept) {
        const double r = sqldb::roundDecimal(value, scale);
        // Comparing bytes is stricter than EXPECT_DOUBLE_EQ, which accepts a neighbouring double
        // and would hide a value that had been recomputed.
        EXPECT_EQ(std::memcmp(&r, &value, sizeof r), 0) << value << " at " << scale;
    }
    EXPECT_FALSE(std::signbit(sqldb::roundDecimal(-0.0, 2))) << "no negative zero";
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(0.1 + 0.2, 2), 0.3) << "a binary rest still goes";
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(0.5, 0), 1) << "half away from zero, not kept";
}

// Values with places beyond the scale (quotients, prices without tax) round
// to the nearest at the scale, also where the answer is found without writing
// digits; one whose written digits round up to the half goes up with them.
TEST(Decimal, AQuotientRoundsToTheNearestAtItsScale) {
    // The quotient 8547.008547008547 would go down to ...0085 at ten places, but its written form
    // ends in a 5 at the eleventh and goes up to ...0086. In the same way 0.4996 gives 1 at scale
    // 0, while 0.4994 gives 0.
    const struct {
        double value;
        int scale;
        double rounded;
    } cases[] = {{100 / 1.17, 2, 85.47},
                 {-100 / 1.17, 2, -85.47},
                 {117 / 1.17, 2, 100},
                 {1.0 / 3, 10, 0.3333333333},
                 {2.0 / 3, 10, 0.6666666667},
                 {-2.0 / 3, 2, -0.67},
                 {100 / 1.17, 10, 85.4700854701},
                 {1000 / 1.17 * 10, 10, 8547.0085470086},  // written 8547.00854700855
                 {39 / 1.17, 10, 33.3333333333},
                 {0.4994, 0, 0},
                 {0.4996, 0, 1},
                 {-0.004, 2, 0}};
    for (const auto& c : cases) {
        const double r = sqldb::roundDecimal(c.value, c.scale);
        EXPECT_DOUBLE_EQ(r, c.rounded) << c.value << " at " << c.scale;
        // -0.004 must round to plain zero. EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the
        // sign needs its own check.
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.value << " at " << c.scale;
    }
}

// Magnitudes whose fixed text is longer than any small buffer come back whole.
TEST(Decimal, HugeValuesKeepTheirValue) {
    // In fixed notation 1e300 has 301 digits before the point. At the other end, 1e-40 is below
    // half a unit at 38 places and becomes 0.
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(1e300, 2), 1e300);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(-1e300, 4), -1e300);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(1e59, 2), 1e59);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(1e-40, 38), 0);
    EXPECT_DOUBLE_EQ(sqldb::roundDecimal(123456789012.125, 2), 123456789012.13);
}
