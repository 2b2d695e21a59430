#pragma once
// An amount counted exactly: a number rounded to a number of decimals, halves
// away from zero, and held as one whole number of its last decimal (cents,
// for two decimals). The rounding is done on the number's decimal digits,
// never on a binary double, in which 1.005 lies a little below 1.005 and
// would go down.
//
//   vb::scaledDecimal("1.005", 2)     // 101
//   vb::scaledDecimal("-1.005", 2)    // -101
//   vb::scaledDecimal(" 1,234.5 ", 0) // 1235
//   vb::scaledDecimal(1.005, 2)       // 101: the 15 digits VB keeps of the double
//   vb::scaledDecimal("abc", 2)       // nothing
//   vb::scaledDecimalText(-5, 2)      // "-0.05"
//   vb::decimalPlaces("12.34565")     // 5
//
// Nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// The number a text writes, times 10^decimals (0 to 18), rounded from its
// digits. The text: blanks around, a sign, digits (grouped with "," before
// the point, as typed), one decimal point, an exponent with E ("1.5E+3").
// Nothing for any other text, or for a result beyond ±(2^63 - 1).
std::optional<std::int64_t> scaledDecimal(std::string_view text, int decimals);
// The same for a double, read from the 15 significant digits VB keeps of
// one (as Format and Str show it): what was typed, for a typed number of up
// to 15 digits, and without the binary rest of a sum (0.1 + 0.2 is 0.3).
// Nothing for infinity and NaN.
std::optional<std::int64_t> scaledDecimal(double value, int decimals);
// How many decimals a number has, on its digits (trailing zeros aside):
// "1.005" has 3, "1.50" 1, "12" and "1.2E+3" none. For a double, on the 15
// significant digits VB keeps of one, so that 0.1 + 0.2 has 1. Nothing for
// a text that is no number (as scaledDecimal reads one), or for infinity
// and NaN.
std::optional<int> decimalPlaces(std::string_view text);
std::optional<int> decimalPlaces(double value);
// The whole number as the amount it counts, with `decimals` digits after
// the point: (101, 2) is "1.01", (-5, 2) "-0.05", (0, 2) "0.00", never "-0".
std::string scaledDecimalText(std::int64_t units, int decimals);

}  // namespace vb
