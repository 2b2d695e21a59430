/*
 * Pins down the VB rules for conversions, number and date texts, operators and arrays, mostly
 * through tables of inputs and expected results. Failures are checked with errorNumberOf(), which
 * runs a callable and gives the number of the error raised, or 0 if there was none. One test
 * compares formatDouble() with printf over a large, repeatable set of values instead of a table.
 * The array test also covers the copy made on the first write to a shared array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "automation/Convert.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Operators.h"
#include "automation/SafeArray.h"

using namespace automation;

TEST(Conversion, IntegersRoundHalvesToEvenAndCheckRange) {
    struct Case {
        Variant in;
        int32_t lng;
        // CLng must succeed in every row, while CInt may overflow: 32767.5 rounds to 32768, which
        // fits a Long but not an Integer.
        int err;  // of CInt
    };
    const Case cases[] = {
        {Variant(0.5), 0, 0},           {Variant(1.5), 2, 0},
        {Variant(2.5), 2, 0},           {Variant(-2.5), -2, 0},
        {Variant(-3.5), -4, 0},         {Variant("2.5"), 2, 0},
        {Variant(" 12 "), 12, 0},       {Variant("1,234"), 1234, 0},
        {Variant(true), -1, 0},         {Variant(), 0, 0},
        {Variant(32767.4), 32767, 0},   {Variant(32767.5), 32768, err::Overflow},
        {Variant(-32768.5), -32768, 0}, {Variant("&H10"), 16, 0},
        {Variant("1e3"), 1000, 0},
    };
    for (const auto& c : cases) {
        // The trace converts the input to text, so a Null or missing value cannot be a row here:
        // toString() would raise.
        SCOPED_TRACE(c.in.toString());
        EXPECT_EQ(CLng(c.in), c.lng);
        EXPECT_EQ(automation::errorNumberOf([&] { CInt(c.in); }), c.err);
    }
    EXPECT_EQ(automation::errorNumberOf([] { CLng(Variant(2147483648.0)); }), err::Overflow);
    EXPECT_EQ(automation::errorNumberOf([] { CByte(Variant(256)); }), err::Overflow);
    EXPECT_EQ(automation::errorNumberOf([] { CByte(Variant(-1)); }), err::Overflow);
    // The half goes to the even neighbour 254, whereas 255.5 would round to 256 and overflow.
    EXPECT_EQ(CByte(Variant(254.5)), 254);
}

TEST(Conversion, TypeMismatchAndNull) {
    EXPECT_EQ(automation::errorNumberOf([] { CLng(Variant("abc")); }), err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { CDbl(Variant("")); }), err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { CDbl(Variant("12abc")); }), err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { CBool(Variant("maybe")); }), err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { CDate(Variant("not a date")); }), err::TypeMismatch);
    EXPECT_EQ(automation::errorNumberOf([] { CStr(Variant::null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(automation::errorNumberOf([] { CLng(Variant::null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(automation::errorNumberOf([] { CBool(Variant::null()); }), err::InvalidUseOfNull);
    // A missing argument is an error value inside, hence a type mismatch and not InvalidUseOfNull.
    EXPECT_EQ(automation::errorNumberOf([] { CLng(Variant::missing()); }), err::TypeMismatch);
}

TEST(Conversion, TextForms) {
    struct Case {
        Variant in;
        const char* text;
    };
    const Case cases[] = {
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(1.0), "1"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(-12.5), "-12.5"},
        {Variant(1e15), "1E+15"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(0.00001), "1E-05"},
        {Variant(Currency::fromDouble(12.3456789)), "12.3457"},
        {Variant(Currency::fromDouble(-0.5)), "-0.5"},
        {Variant(makeDate(2008, 3, 5)), "2008-03-05"},
        {Variant(makeDate(2008, 3, 5, 14, 7, 9)), "2008-03-05 14:07:09"},
        {Variant(Date{0.5}), "12:00:00"},
        {Variant(), ""},
        {Variant(int16_t(-7)), "-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStr(c.in), c.text);
}

TEST(Conversion, TextOrEmptyGivesNothingForWhatHoldsNothing) {
    EXPECT_EQ(Variant::null().textOrEmpty(), "");
    EXPECT_EQ(Variant::missing().textOrEmpty(), "");
    EXPECT_EQ(Variant().textOrEmpty(), "");
    EXPECT_EQ(Variant(int32_t(42)).textOrEmpty(), "42");
    EXPECT_EQ(Variant("卡号").textOrEmpty(), "卡号");
}

// Whole numbers and amounts in cents take a shorter road to their text, and
// the others a faster formatter than the C library's; both must give what
// the general 15-digit form gives, for every amount near the ends of the
// short road, for values just off a cent and for the exponent form.
TEST(Conversion, NumberTextsAgreeWithTheFifteenDigitForm) {
    // The reference form: 15 significant digits, trailing zeros dropped, and an exponent where %G
    // chooses one.
    auto general = [](double d) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15G", d);
        return std::string(buf);
    };
    int differing = 0;
    // Zero is left out, since printf writes a negative zero as "-0". Every difference is counted
    // but only the first five are reported, so a broken formatter does not flood the log.
    auto check = [&](double d) {
        if (d != 0 && formatDouble(d) != general(d) && ++differing <= 5)
            ADD_FAILURE() << "formatDouble(" << general(d) << ") gave " << formatDouble(d);
    };
    for (long long cents = -30000; cents <= 30000; ++cents) {
        check(static_cast<double>(cents) / 100);
        // Multiplying by 0.01, which binary cannot hold exactly, can differ from the division in
        // the last bit.
        check(static_cast<double>(cents) * 0.01);
        // The next double above the cent; for a nonzero cent it still has to print as the cent
        // itself.
        check(std::nextafter(static_cast<double>(cents) / 100, 1e300));
    }
    // At 1e15 the text changes to the exponent form, as 15 digits no longer reach the units place.
    for (double top : {1e13, 1e15}) {
        for (long long k = -1000; k <= 1000; ++k) {
            check(top + static_cast<double>(k) / 100);
            check(-top + static_cast<double>(k));
            check(top / 100 + static_cast<double>(k) / 100);
        }
    }
    // The fixed seed gives the same values on each run. It must not be zero, because xorshift
    // would then stay at zero.
    std::uint64_t state = 88172645463325252ull;  // xorshift: any spread of magnitudes and digits
    for (int i = 0; i < 40000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double mantissa = static_cast<double>(state % 100000000000ull);
        check(mantissa / std::pow(10.0, static_cast<double>(state % 17)));
        // The mantissa is below 1e11 and the power at most 1e289, so the product stays below 1e300
        // and finite.
        check(-mantissa * std::pow(10.0, static_cast<double>(state % 290)));  // the exponent form
        check(0.1 * static_cast<double>(state % 1000000) + 0.2);
    }
    EXPECT_EQ(differing, 0);
}

TEST(Conversion, BooleansAndCurrency) {
    EXPECT_TRUE(CBool(Variant(" TRUE ")));
    EXPECT_FALSE(CBool(Variant("false")));
    EXPECT_TRUE(CBool(Variant("-1")));
    EXPECT_FALSE(CBool(Variant("0")));
    EXPECT_TRUE(CBool(Variant(0.1)));
    EXPECT_EQ(CCur(Variant(0.00005)).scaled, 0);  // half to even
    EXPECT_EQ(CCur(Variant(0.00015)).scaled, 2);
    EXPECT_EQ(CCur(Variant("19.99")).scaled, 199900);
    // Scaled by 10000 this is 1e24, far beyond the 64-bit limit of about 9.2e18.
    EXPECT_EQ(automation::errorNumberOf([] { CCur(Variant(1e20)); }), err::Overflow);
}

TEST(Conversion, DatesFromTextAndParts) {
    struct Case {
        const char* text;
        int y, m, d, h, n, s;
    };
    const Case cases[] = {
        {"2008-03-05", 2008, 3, 5, 0, 0, 0},
        {"2008/3/5", 2008, 3, 5, 0, 0, 0},
        {"2008.03.05 13:45", 2008, 3, 5, 13, 45, 0},
        {"03/05/2008", 2008, 3, 5, 0, 0, 0},
        {"2008-03-05 01:02:03", 2008, 3, 5, 1, 2, 3},
        {"20080305 10:00:00", 2008, 3, 5, 10, 0, 0},
        {"1899-12-29 06:00", 1899, 12, 29, 6, 0, 0},
        {"2000-02-29", 2000, 2, 29, 0, 0, 0},
        {"2008-03-05 1:02:03 PM", 2008, 3, 5, 13, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = parseDate(c.text);
        ASSERT_TRUE(d.has_value());
        auto p = splitDate(*d);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
        EXPECT_EQ(p.hour, c.h);
        EXPECT_EQ(p.minute, c.n);
        EXPECT_EQ(p.second, c.s);
    }
    // 2001 is not a leap year. Eight bare digits are refused as a date, although the table above
    // accepts them when a time follows.
    for (const char* bad : {"2001-02-29", "2008-13-01", "20080305", "12", "2008-03-05 25:00", ""})
        EXPECT_FALSE(parseDate(bad).has_value()) << bad;
    EXPECT_DOUBLE_EQ(makeDate(1899, 12, 30).serial, 0);
    EXPECT_DOUBLE_EQ(makeDate(1900, 1, 1).serial, 2);
    // The day part is -1 and six hours add 0.25 to its magnitude, giving -1.25 and not -0.75.
    EXPECT_DOUBLE_EQ(makeDate(1899, 12, 29, 6).serial, -1.25);      // negative days keep a positive time
    EXPECT_EQ(CStr(Variant(makeDate(2008, 14, 1))), "2009-02-01");  // months roll over
    // Day 0 is the last day of the month before, the 29th as 2008 is a leap year.
    EXPECT_EQ(CStr(Variant(makeDate(2008, 3, 0))), "2008-02-29");
}

TEST(Operators, ArithmeticPromotesAndPropagatesNull) {
    // Two texts are joined, but a number on either side would make it a sum, as the next check
    // shows.
    EXPECT_EQ(add(Variant("1"), Variant("2")).str(), "12");
    EXPECT_EQ(add(Variant("1"), Variant(2)).toDouble(), 3);
    // 32768 does not fit 16 bits, so the result widens to the next type instead of overflowing.
    EXPECT_EQ(add(Variant(int16_t(32767)), Variant(int16_t(1))).type(), VarType::Long);
    EXPECT_EQ(add(Variant(2147483647), Variant(1)).type(), VarType::Double);
    EXPECT_TRUE(add(Variant::null(), Variant(1)).isNull());
    // A single Null counts as empty text when joining; only two Nulls give Null.
    EXPECT_EQ(concat(Variant::null(), Variant("x")).str(), "x");
    EXPECT_TRUE(concat(Variant::null(), Variant::null()).isNull());
    EXPECT_EQ(concat(Variant(1.5), Variant(true)).str(), "1.5True");
    EXPECT_EQ(divide(Variant(7), Variant(2)).toDouble(), 3.5);
    EXPECT_EQ(intDivide(Variant(7), Variant(2)).toLong(), 3);
    // The remainder takes the sign of the dividend: -7 is -2 * 3 - 1.
    EXPECT_EQ(modulo(Variant(-7), Variant(3)).toLong(), -1);
    EXPECT_EQ(intDivide(Variant(7.5), Variant(2)).toLong(), 4);  // operands round first
    EXPECT_EQ(automation::errorNumberOf([] { divide(Variant(1), Variant(0)); }), err::DivisionByZero);
    // The divisor rounds to 0 before the division, so this is a division by zero.
    EXPECT_EQ(automation::errorNumberOf([] { modulo(Variant(1), Variant(0.4)); }), err::DivisionByZero);
    EXPECT_EQ(add(Variant(makeDate(2008, 2, 28)), Variant(1)).type(), VarType::Date);
    EXPECT_EQ(subtract(Variant(makeDate(2008, 3, 1)), Variant(makeDate(2008, 2, 28))).toDouble(), 2);
    EXPECT_EQ(multiply(Variant(Currency::fromDouble(1.5)), Variant(3)).type(), VarType::Currency);
}

TEST(Operators, ComparisonConvertsTextBesideNumbers) {
    EXPECT_TRUE(Variant("10") == Variant(10));
    EXPECT_FALSE(Variant("9") < Variant("10"));  // two texts compare as text
    EXPECT_TRUE(Variant("9") < Variant(10));
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    // Comparing with Null gives false for both == and !=, so one cannot be replaced by negating
    // the other. compare() shows the case by returning no value.
    EXPECT_FALSE(Variant::null() == Variant::null());
    EXPECT_FALSE(Variant::null() != Variant(1));
    EXPECT_FALSE(compare(Variant::null(), Variant(1)).has_value());
    EXPECT_TRUE(Variant("abc") != Variant("ABC"));
    EXPECT_EQ(compareText(Variant("abc"), Variant("ABC")), 0);
    EXPECT_TRUE(Variant(true) == Variant(-1));
    EXPECT_TRUE(Variant(makeDate(2008, 3, 5)) == Variant("2008-03-05"));
    EXPECT_EQ(automation::errorNumberOf([] { (void)(Variant("abc") == Variant(1)); }), err::TypeMismatch);
}

TEST(Operators, LogicalWithNull) {
    // False settles And and True settles Or whatever the Null might be; with the other operand the
    // result remains Null.
    EXPECT_FALSE(logicalAnd(Variant::null(), Variant(false)).toBool());
    EXPECT_TRUE(logicalAnd(Variant::null(), Variant(true)).isNull());
    EXPECT_TRUE(logicalOr(Variant::null(), Variant(true)).toBool());
    EXPECT_TRUE(logicalOr(Variant::null(), Variant(false)).isNull());
    // On numbers the operators work bit by bit: 110 and 011 share 010, which is 2, and Not 0 sets
    // every bit, which is -1.
    EXPECT_EQ(logicalAnd(Variant(6), Variant(3)).toLong(), 2);
    EXPECT_EQ(logicalNot(Variant(0)).toLong(), -1);
    EXPECT_TRUE(logicalNot(Variant::null()).isNull());
}

TEST(Arrays, BoundsAndRedim) {
    // Each pair is a lower bound and a count, not an upper bound: {1,3} runs from 1 to 3 and {0,2}
    // from 0 to 1.
    auto a = SafeArray::create(VarType::String, {{1, 3}, {0, 2}});
    EXPECT_EQ(a->lbound(1), 1);
    EXPECT_EQ(a->ubound(1), 3);
    EXPECT_EQ(a->ubound(2), 1);
    EXPECT_EQ(a->at(3, 1).str(), "");
    a->at(2, 1) = Variant("x");
    EXPECT_EQ(automation::errorNumberOf([&] { a->at(4, 0); }), err::SubscriptOutOfRange);
    // Only the last dimension grows, which Preserve allows; a change to the first would raise
    // SubscriptOutOfRange.
    a->redim({{1, 3}, {0, 4}}, true);
    EXPECT_EQ(a->at(2, 1).str(), "x");
    EXPECT_EQ(a->ubound(2), 3);

    Variant v(SafeArray::of({Variant(1), Variant("b")}));
    // Both Variants point to one array until mutableArr() finds it shared and copies it for v.
    Variant copy = v;
    v.mutableArr().at(0) = Variant(9);  // copy on write keeps VB's value semantics
    EXPECT_EQ(copy.arr()->at(0).toLong(), 1);
    EXPECT_EQ(v.arr()->at(0).toLong(), 9);
    EXPECT_EQ(v.typeName(), "Variant()");
}
