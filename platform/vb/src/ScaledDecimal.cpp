/*
 * Converts decimal numbers, given as text or as double, to 64-bit integers that count units of a
 * chosen decimal place, and back to text; 12.34 with two decimals is 1234. The sign is taken off
 * first, the digit work is left to DecimalDigits, and the sign is put back on the result. Input
 * that cannot be read gives no value rather than an error.
 */
#include "vb/ScaledDecimal.h"

#include <algorithm>
#include <cmath>

#include "DecimalDigits.h"

namespace vb {

namespace {

// 10^18 is the largest power of ten that fits a signed 64-bit integer.
constexpr int kMostDecimals = 18;

std::optional<std::int64_t> signedScaled(const detail::DecimalDigits& digits, bool negative, int decimals) {
    auto units = digits.scaled(decimals);
    if (units && negative) *units = -*units;
    return units;
}

}  // namespace

std::optional<std::int64_t> scaledDecimal(std::string_view text, int decimals) {
    if (decimals < 0 || decimals > kMostDecimals) return std::nullopt;
    const size_t first = text.find_first_not_of(" \t");
    // Past this test the trimmed text has at least one character, so reading text[0] is valid.
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
    const auto digits = detail::DecimalDigits::read(text);
    if (!digits) return std::nullopt;
    return signedScaled(*digits, negative, decimals);
}

std::optional<std::int64_t> scaledDecimal(double value, int decimals) {
    if (decimals < 0 || decimals > kMostDecimals || !std::isfinite(value)) return std::nullopt;
    return signedScaled(detail::DecimalDigits::of(std::fabs(value)), value < 0, decimals);
}

namespace {

int placesOf(const detail::DecimalDigits& digits) {
    // Digits "125" with the point at 2 are 12.5, one place; a point at or past the last digit
    // gives 0.
    return std::max(0, static_cast<int>(digits.digits.size()) - digits.point);
}

}  // namespace

std::optional<int> decimalPlaces(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
    const auto digits = detail::DecimalDigits::read(text);
    if (!digits) return std::nullopt;
    return placesOf(*digits);
}

std::optional<int> decimalPlaces(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return placesOf(detail::DecimalDigits::of(std::fabs(value)));
}

std::string scaledDecimalText(std::int64_t units, int decimals) {
    const bool negative = units < 0;
    // The magnitude without overflow at the smallest 64-bit value.
    std::string digits =
        std::to_string(negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units));
    if (decimals > 0) {
        // Leaves a digit before the point: -5 with two decimals goes from "5" to "005", then
        // "0.05", then "-0.05".
        if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

}  // namespace vb
