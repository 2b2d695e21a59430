/*
 * Checks how text is read as a number, what counts as numeric, and how numbers are rounded and
 * written in hexadecimal.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "automation/Convert.h"
#include "vb/Numbers.h"

using automation::Variant;

TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, tabs and line breaks are skipped even between digits, so "1 2 3" is 123, and reading
    // stops at the first character that cannot continue the number. An exponent without digits is
    // dropped: "1e+" is 1. Four hexadecimal digits are a signed 16-bit value, so "&HFFFF" is -1,
    // while "&H10000" is 65536.
    const Case cases[] = {
        {"12.5.3", 12.5}, {"1e3", 1000},        {"1E-2", 0.01},     {"2d2", 200},  {"&H10", 16},
        {"&hff", 255},    {"&HFFFF", -1},       {"&H10000", 65536}, {"&O17", 15},  {"&17", 15},
        {"1 2 3", 123},   {" -  4 5.5", -45.5}, {"\t7\n8", 78},     {"12abc", 12}, {"abc", 0},
        {"", 0},          {"1,234", 1},         {".5", 0.5},        {"+3", 3},     {"--3", 0},
        {"1e", 1},        {"1e+", 1},           {"-", 0},           {"0012", 12},  {"3.", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value);
    }
    EXPECT_EQ(errorOf([] { vb::Val("1e999"); }), automation::err::Overflow);
}

TEST(IsNumeric, FollowsWhatConvertsToANumber) {
    EXPECT_TRUE(vb::IsNumeric(Variant("12.5")));
    EXPECT_TRUE(vb::IsNumeric(Variant(" -1,234 ")));
    EXPECT_TRUE(vb::IsNumeric(Variant("&H1F")));
    EXPECT_TRUE(vb::IsNumeric(Variant(3)));
    // An empty Variant is numeric, but an empty string and Null are not.
    EXPECT_TRUE(vb::IsNumeric(Variant()));
    EXPECT_TRUE(vb::IsNumeric(Variant(true)));
    EXPECT_FALSE(vb::IsNumeric(Variant("12abc")));
    EXPECT_FALSE(vb::IsNumeric(Variant("")));
    EXPECT_FALSE(vb::IsNumeric(Variant::null()));
    EXPECT_FALSE(vb::IsNumeric(Variant(automation::makeDate(2024, 1, 1))));
}

TEST(Round, HalvesToEven) {
    EXPECT_EQ(vb::Round(2.5), 2);
    EXPECT_EQ(vb::Round(3.5), 4);
    EXPECT_EQ(vb::Round(-2.5), -2);
    EXPECT_DOUBLE_EQ(vb::Round(1.2345, 2), 1.23);
    // Int goes down to the lower whole number; Fix cuts towards zero.
    EXPECT_EQ(vb::Int(-1.5), -2);
    EXPECT_EQ(vb::Fix(-1.5), -1);
    EXPECT_EQ(vb::Hex(255), "FF");
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(errorOf([] { vb::Round(1, -1); }), automation::err::InvalidCall);
}
