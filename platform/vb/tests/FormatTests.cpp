/*
 * Checks the text that Format gives for numbers, dates, strings and Null under custom and named
 * formats. The tables pair a value or a format with the exact text expected, and each row is
 * traced so that a failure names it. One test compares two ways of reading the same number format
 * with each other, then pins some results to literal text, since two readings could agree and both
 * be wrong.
 */
#include <gtest/gtest.h>

#include "automation/Convert.h"
#include "vb/Format.h"

using automation::Currency;
using automation::Date;
using automation::makeDate;
using automation::Variant;
using vb::Format;

TEST(Format, Numbers) {
    struct Case {
        Variant value;
        const char* format;
        const char* text;
    };
    // Sections are split by semicolons: positive, negative, zero, Null. A negative value that has
    // its own section loses its minus sign, so -5 under "0;(0)" is "(5)"; Null without a fourth
    // section gives empty text. "0" forces a digit and "#" does not, yet the point stays: 5 under
    // "#.##" is "5.". Rounding can carry into the exponent: 9.99 under "0.0E+0" would be 10.0, so
    // it becomes "1.0E+1". Text that reads as a number is formatted as one and other text comes
    // back unchanged; True counts as -1 and an empty Variant as 0.
    const Case cases[] = {
        {12.5, "0.00", "12.50"},
        {0.125, "0.00", "0.13"},  // half away from zero
        {1.005, "0.00", "1.01"},  // on the 15 significant digits, not the binary value
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {-0.001, "0.00", "0.00"},  // no minus sign on a zero result
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.5, "#,##0.00", "0.50"},
        {999.996, "#,##0.00", "1,000.00"},
        {12.34, "##0.0", "12.3"},
        {0.05, "##0.0", "0.1"},
        {1234.56, "##0.0", "1234.6"},  // more digits than placeholders
        {7, "00", "07"},
        {123, "00", "123"},
        {42, "000000", "000042"},
        {0, "#", ""},
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {1.5, "0.0#", "1.5"},
        {1.256, "0.0#", "1.26"},
        {0.256, "0%", "26%"},
        {0.5, "0.00%", "50.00%"},
        {1234567, "#,##0,", "1,235"},  // a comma before the end scales by 1000
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {9.99, "0.0E+0", "1.0E+1"},
        {-5, "0;(0)", "(5)"},
        {0, "0.00;-0.00;\"零\"", "零"},
        {Variant::null(), "0;-0;0;\"无\"", "无"},
        {Variant::null(), "0.00", ""},
        {12, "0.00 元", "12.00 元"},
        {12, "\\#0", "#12"},
        {Variant("12.5"), "0.00", "12.50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant(true), "0", "-1"},
        {Variant(Currency::fromDouble(85)), "0.00", "85.00"},
        {Variant(makeDate(2024, 3, 1)), "0", "45352"},
        {Variant(), "0.00", "0.00"},
        {1e20, "0", "100000000000000000000"},
        {1234.5, "Standard", "1,234.50"},
        {0.25, "Percent", "25.00%"},
        {3, "Fixed", "3.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + (c.value.isNull() ? "Null" : c.value.toString()));
        EXPECT_EQ(Format(c.value, c.format), c.text);
    }
}

// Sections of zeros only ("0.00", the reports' prices) are read without
// parsing; a leading "#" sends the same section through the general reading,
// which must give the same text for every value.
TEST(Format, ZerosOnlyReadAsTheGeneralSection) {
    // The values aim at the spots where the two readings could part: halves that binary cannot
    // hold exactly (1.005, 2.675), carries that add a digit (99.995, 999.995), negatives that
    // round to zero, numbers with more than 15 digits, and 5e-324, the smallest positive double.
    const double values[] = {0,
                             0.004,
                             0.005,
                             -0.005,
                             0.125,
                             1.005,
                             2.675,
                             -2.675,
                             12.5,
                             99.995,
                             999.995,
                             -999.995,
                             0.00005,
                             0.5,
                             1e-20,
                             123456789.125,
                             1e14 + .5,
                             9.99995e15,
                             1e20,
                             -1e20,
                             0.1 + 0.2,
                             -0.001,
                             1.0 / 3,
                             2.0 / 3,
                             0.07,
                             0.29,
                             1.15,
                             -12.34,
                             1234567.89,
                             3e-5,
                             5e-324,
                             99999999999.99,
                             999999999999.99,
                             9999999999999.99,
                             123456789012.3456};
    const char* formats[] = {"0", "0.0", "0.00", "0.0000", "000.00", "00"};
    for (const char* format : formats)
        for (double v : values) {
            SCOPED_TRACE(std::string(format) + " of " + automation::formatDouble(v));
            // The extra "#" asks for no digit of its own, so "#0.00" must print what "0.00"
            // prints.
            EXPECT_EQ(Format(v, format), Format(v, std::string("#") + format));
        }
    // In binary 2.675 lies just below the half; rounding on its decimal digits still gives 2.68.
    EXPECT_EQ(Format(2.675, "0.00"), "2.68");
    // The carry runs through all the nines and makes the whole part longer than the value's own
    // three digits.
    EXPECT_EQ(Format(-999.995, "0.00"), "-1000.00");
    EXPECT_EQ(Format(0.00005, "0.0000"), "0.0001");
    EXPECT_EQ(Format(3.5, "000.00"), "003.50");
    EXPECT_EQ(Format(-0.00004, "0.0000"), "0.0000");
    // A second section sends the format past the zeros-only case; the negative value takes that
    // section and shows brackets in place of the minus.
    EXPECT_EQ(Format(1.0 / 3, "0.00;(0.00)"), "0.33");
    EXPECT_EQ(Format(-1.0 / 3, "0.00;(0.00)"), "(0.33)");
}

TEST(Format, Dates) {
    const Date d = makeDate(2008, 3, 5, 14, 7, 9);
    struct Case {
        const char* format;
        const char* text;
    };
    // "m" means the month unless it follows an hour or stands before seconds, in either letter
    // case; "n" is the minute wherever it stands. Digits in a format are literal, so "HH:MM:59"
    // prints 59 although the time has 9 seconds. A letter's count sets the width: "yymd" gives 08,
    // 3 and 5 run together. An AM/PM or a/p mark turns the hour to the 12-hour clock, 14 to 02.
    // "y" is the day of the year: 31 + 29 + 5 = 65, as 2008 is a leap year.
    const Case cases[] = {
        {"yyyy-mm-dd", "2008-03-05"},
        {"yyyy-MM-dd", "2008-03-05"},
        {"yyyy-mm-dd hh:mm:ss", "2008-03-05 14:07:09"},  // mm after hh is minutes
        {"YYYY-MM-DD HH:MM:SS", "2008-03-05 14:07:09"},
        {"yyyy-MM-dd HH:mm:ss", "2008-03-05 14:07:09"},
        {"YYYY-MM-DD HH:MM", "2008-03-05 14:07"},
        {"YYYY-MM-DD HH:MM:00", "2008-03-05 14:07:00"},
        {"YYYY-MM-DD HH:MM:59", "2008-03-05 14:07:59"},
        {"hh:mm", "14:07"},
        {"HH:mm:ss", "14:07:09"},
        {"mm:ss", "07:09"},  // mm before ss is minutes
        {"MM-dd", "03-05"},
        {"MM-dd hh:mm:ss", "03-05 14:07:09"},
        {"mm/dd/yyyy hh:mm", "03/05/2008 14:07"},
        {"yyyy/mm/dd", "2008/03/05"},
        {"yyyymmddHhNnSs", "20080305140709"},
        {"yymd", "0835"},
        {"d-m-yy h:n:s", "5-3-08 14:7:9"},
        {"hh:nn AM/PM", "02:07 PM"},
        {"h a/p", "2 p"},
        {"q \"季度\"", "1 季度"},
        {"y", "65"},
        {"w", "4"},  // a Wednesday, counted from Sunday
        {"dddd", "星期三"},
        {"c", "2008-03-05 14:07:09"},
        {"Short Date", "2008-03-05"},
        {"Long Date", "2008年3月5日"},
        {"Short Time", "14:07"},
        {"General Date", "2008-03-05 14:07:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(Variant(d), c.format), c.text);
    }
    // Seconds round as the default text form rounds them.
    EXPECT_EQ(Format(Variant(makeDate(2008, 3, 5, 23, 59, 59.6)), "yyyy-mm-dd hh:mm:ss"), "2008-03-06 00:00:00");
    // Every part keeps its leading zeros, the year's four digits too.
    EXPECT_EQ(Format(Variant(makeDate(987, 1, 2, 3, 4, 5)), "yyyy-mm-dd hh:mm:ss"), "0987-01-02 03:04:05");
}

// The kind of value and the kind of format need not match: these cases fix which of them is
// converted and which comes back as it is.
TEST(Format, ValuesBesideTheFormat) {
    // Text that reads as a date takes a date format; a number is a serial date.
    EXPECT_EQ(Format(Variant("2024-05-01 08:30:00"), "yyyy-mm-dd"), "2024-05-01");
    EXPECT_EQ(Format(Variant(45352), "yyyy-mm-dd"), "2024-03-01");
    // Text that does not read as a date is returned unchanged, not refused.
    EXPECT_EQ(Format(Variant("not a date"), "yyyy-mm-dd"), "not a date");
    EXPECT_EQ(Format(Variant::null(), "yyyy-mm-dd"), "");
    // Without a format: CStr, with dates in the default text form.
    EXPECT_EQ(Format(Variant(makeDate(2024, 3, 1))), "2024-03-01");
    EXPECT_EQ(Format(Variant(12.5)), "12.5");
    EXPECT_EQ(Format(Variant::null()), "");
    // Text formats.
    EXPECT_EQ(Format(Variant("abc"), ">"), "ABC");
    // "@" places are filled from the right, so short text gets its blanks in front; a leading "!"
    // fills from the left and puts them behind.
    EXPECT_EQ(Format(Variant("ab"), "@@@@"), "  ab");
    EXPECT_EQ(Format(Variant("ab"), "!@@@@"), "ab  ");
    // Seven characters for seven places: the hyphen is a literal between the third and the fourth.
    EXPECT_EQ(Format(Variant("1234567"), "@@@-@@@@"), "123-4567");
    EXPECT_EQ(Format(Variant(true), "Yes/No"), "Yes");
}
