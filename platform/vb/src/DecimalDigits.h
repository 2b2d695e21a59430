#pragma once
// A number's magnitude as decimal digits: value = 0.d1d2d3... * 10^point.
// Format reads a Double into it with the 15 significant digits VB keeps of
// one; a typed number is read into it digit for digit. Rounding works on the
// digits, halves away from zero, never on a binary value (where 1.005 lies
// a little below 1.005).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb::detail {

struct DecimalDigits {
    std::string digits;  // no leading or trailing zeros; empty for 0
    int point = 0;       // digits before the decimal point

    // The magnitude of `v` with 15 significant digits; 0 for infinity and NaN.
    static DecimalDigits of(double v);
    // The digits of an unsigned decimal text: digits (grouped with "," before
    // the point, as typed), one point, an exponent with E. Nothing for
    // anything else, or for a text without a digit.
    static std::optional<DecimalDigits> read(std::string_view text);

    // Keeps `decimals` digits after the point, rounding half away from zero.
    void roundTo(int decimals);
    std::string integerDigits() const;
    std::string fractionDigits(int decimals) const;
    // The value times 10^decimals as a whole number, once rounded to that
    // many decimals; nothing beyond 2^63 - 1.
    std::optional<std::int64_t> scaled(int decimals) const;
};

}  // namespace vb::detail
