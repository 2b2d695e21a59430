// Amounts rounded on their decimal digits, halves away from zero, into a
// whole number of their last decimal.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vb/ScaledDecimal.h"

namespace {

// The expected result of the rows that have no count: text that is no number, a count that does
// not fit 64 bits, an infinite double, a negative number of decimals.
constexpr std::optional<std::int64_t> kNothing = std::nullopt;

}  // namespace

// The rounding must work on the digits as typed, not on a double made from them. The double
// nearest to 1.005 lies just below it and would give 100 instead of 101, while
// 2.4999999999999999999 would become exactly 2.5 and give 3 instead of 2. The exponent is applied
// before the decimals are counted: 1.5E+3 is 1500, so 150000 hundredths.
TEST(ScaledDecimal, RoundsTheTypedDigitsHalvesAwayFromZero) {
    const struct {
        const char* text;
        int decimals;
        std::optional<std::int64_t> units;
    } cases[] = {
        // Halves whose double lies below the half still go up.
        {"1.005", 2, 101},
        {"-1.005", 2, -101},
        {"100.005", 2, 10001},
        {"0.005", 2, 1},
        {"1.0049", 2, 100},
        {"0.125", 2, 13},
        {"-2.5", 0, -3},
        {"2.4999999999999999999", 0, 2},
        {"9999999999999.985", 2, 999999999999999},
        {"9999999999999.995", 2, 1000000000000000},
        {"-0.004", 2, 0},
        {" +12.3 ", 2, 1230},
        {"1,234.567", 2, 123457},
        {".5", 2, 50},
        {"3.", 2, 300},
        {"0012", 2, 1200},
        {"1.5E+3", 2, 150000},
        {"1e-3", 2, 0},
        {"5e-3", 2, 1},
        {"1E+400", 2, kNothing},
        {"1e-400", 2, 0},
        {"92233720368547758.07", 2, INT64_MAX},
        {"92233720368547758.08", 2, kNothing},
        {"-92233720368547758.07", 2, -INT64_MAX},
        {"", 2, kNothing},
        {"  ", 2, kNothing},
        {"abc", 2, kNothing},
        {"12abc", 2, kNothing},
        {"1.2.3", 2, kNothing},
        {"--3", 2, kNothing},
        {"-", 2, kNothing},
        {".", 2, kNothing},
        {",5", 2, kNothing},
        {"1e", 2, kNothing},
        {"1.5", -1, kNothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::scaledDecimal(c.text, c.decimals), c.units) << c.text << " with " << c.decimals << " decimals";
}

// A double is first taken to 15 significant digits and then rounded like typed text. 2.675 is
// stored slightly below that value, but its 15 digits read 2.67500000000000, so two decimals give
// 268. 1e18 would need 1e20 hundredths, more than 64 bits hold.
TEST(ScaledDecimal, ReadsADoubleByTheFifteenDigitsItShows) {
    const struct {
        double value;
        int decimals;
        std::optional<std::int64_t> units;
    } cases[] = {
        {1.005, 2, 101},
        {-1.005, 2, -101},
        {100.005, 2, 10001},
        {0.1 + 0.2, 2, 30},
        {2.675, 2, 268},
        {0.125, 2, 13},
        {-2.5, 0, -3},
        {9999999999999.99, 2, 999999999999999},
        {1e13, 2, 1000000000000000},
        {1e18, 2, kNothing},
        {0, 2, 0},
        {-0.0, 2, 0},
        {1.0 / 0.0, 2, kNothing},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::scaledDecimal(c.value, c.decimals), c.units) << c.value;
}

// The fraction is padded with zeros to the full number of decimals, and the sign stays even when
// the whole part is 0, as -5 gives -0.05. INT64_MIN has its own row because its positive
// counterpart does not fit the type, so it cannot simply be negated.
TEST(ScaledDecimal, WritesTheCountAsItsAmount) {
    const struct {
        std::int64_t units;
        int decimals;
        const char* text;
    } cases[] = {
        {101, 2, "1.01"}, {-5, 2, "-0.05"},     {0, 2, "0.00"},
        {7, 0, "7"},      {-1230, 2, "-12.30"}, {INT64_MIN, 2, "-92233720368547758.08"},
        {5, 4, "0.0005"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::scaledDecimalText(c.units, c.decimals), c.text) << c.units;
}

// Trailing zeros do not count, and an exponent moves the point first: 1.25E+1 is 12.5 and has one
// place, 1.2E+3 is 1200 and has none.
TEST(ScaledDecimal, CountsTheDecimalsANumberHas) {
    const struct {
        const char* text;
        std::optional<int> places;
    } typed[] = {
        {"1.005", 3}, {"12.34565", 5}, {"1.50", 1}, {"12", 0},      {"1.2E+3", 0},         {"1.25E+1", 1},
        {"0.001", 3}, {"-0.5", 1},     {" 7 ", 0},  {"1,234.5", 1}, {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : typed) EXPECT_EQ(vb::decimalPlaces(c.text), c.places) << c.text;
    EXPECT_EQ(vb::decimalPlaces(0.1 + 0.2), 1);
    EXPECT_EQ(vb::decimalPlaces(1.005), 3);
    EXPECT_EQ(vb::decimalPlaces(12345678901234.56), 1);  // what 15 digits keep of it
    EXPECT_EQ(vb::decimalPlaces(1.0 / 0.0), std::nullopt);
}
