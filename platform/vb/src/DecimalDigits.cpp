/*
 * Holds a number's size as a string of decimal digits and rounds it there. The digits are built
 * from a double or from text, roundTo shortens them in place, and integerDigits and fractionDigits
 * write them out. These two do not round, so roundTo has to come first, as scaled does on a copy.
 * Trailing zeros are stripped after building and rounding, and zero has one form: no digits and
 * point 0.
 */
#include "DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vb::detail {

namespace {

// Beyond this many places an exponent leaves nothing that a count of
// decimals could hold, or nothing at all.
constexpr int kFarthestExponent = 400;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalDigits DecimalDigits::of(double v) {
    DecimalDigits d;
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[40];
    // "d.dddddddddddddde+XX", as "%.14e" writes it, without the C
    // library's slower formatter: a report formats millions of these.
    *std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14).ptr = '\0';
    d.digits += buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e') d.digits += *p++;
    int exp = std::atoi(p + 1);
    d.point = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::optional<DecimalDigits> DecimalDigits::read(std::string_view text) {
    DecimalDigits d;
    bool anyDigit = false, afterPoint = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            // Leading zeros count no place.
            if (c == '0' && d.digits.empty()) {
                // "0.05" steps over one zero after the point and ends as digits 5 with point -1.
                if (afterPoint) --d.point;
                continue;
            }
            d.digits += c;
            if (!afterPoint) ++d.point;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == ',' && !afterPoint && anyDigit) {
            // Group sizes are not checked: "12,34" reads as 1234.
            continue;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        std::string_view exponent = text.substr(i + 1);
        bool negative = false;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            negative = exponent[0] == '-';
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), isDigit)) return std::nullopt;
        int places = 0;
        // Capped at each digit, so a long exponent cannot overflow the int.
        for (char c : exponent) places = std::min(places * 10 + (c - '0'), kFarthestExponent);
        d.point += negative ? -places : places;
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
    return d;
}

void DecimalDigits::roundTo(int decimals) {
    // The index of the first digit dropped. 1.005 to two places has digits 1005 and keep 3, and
    // the 5 there lifts 100 to 101.
    int keep = point + decimals;
    if (keep >= static_cast<int>(digits.size())) return;
    // Even the first digit lies below the place that decides, so the value rounds to zero.
    if (keep < 0) {
        digits.clear();
        point = 0;
        return;
    }
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        // Either all kept digits were 9 or none was kept: 9.99 to one place becomes 100 with point
        // 2, which is 10.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
}

std::string DecimalDigits::integerDigits() const {
    if (point <= 0) return {};
    std::string r = digits.substr(0, std::min<size_t>(digits.size(), static_cast<size_t>(point)));
    r.append(static_cast<size_t>(point) - r.size(), '0');
    return r;
}

std::string DecimalDigits::fractionDigits(int decimals) const {
    std::string r;
    for (int i = 0; i < decimals; ++i) {
        // Negative while still in the zeros between the point and the first digit.
        int idx = point + i;
        r += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[static_cast<size_t>(idx)] : '0';
    }
    return r;
}

std::optional<std::int64_t> DecimalDigits::scaled(int decimals) const {
    if (digits.empty()) return 0;
    // More places than a 64-bit count has digits.
    if (point + decimals > std::numeric_limits<std::int64_t>::digits10 + 1) return std::nullopt;
    DecimalDigits rounded = *this;
    rounded.roundTo(decimals);
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t n = 0;
    for (char c : rounded.integerDigits() + rounded.fractionDigits(decimals)) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so n cannot pass kMost.
        if (n > (kMost - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return static_cast<std::int64_t>(n);
}

}  // namespace vb::detail
