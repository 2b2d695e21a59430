/*
 * Turns values into text that can be joined into SQL statements and recordset filters. Two private
 * helpers do the character work, one doubling quotes and the other bracketing wildcards, and the
 * T-SQL and filter functions differ only in the wildcards they name. Pattern text is bracketed
 * first and quoted last. Numbers are written unquoted.
 */
#include "sqltext/SqlText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "automation/Convert.h"
#include "automation/Error.h"

namespace sqltext {
namespace {

std::string quoted(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// Takes one pass over the input, so brackets it adds are not bracketed again. A "]" stays bare, as
// it has no meaning without an open "[".
std::string bracketed(std::string_view text, std::string_view special) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (special.find(c) != std::string_view::npos) {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string SqlString(std::string_view value) { return quoted(value); }

std::string SqlLiteral(const automation::Variant& value) {
    const automation::Variant v = value.value();
    if (v.isEmptyOrNull() || v.isMissing()) return "NULL";
    if (v.isBoolean()) return v.toBool() ? "1" : "0";
    if (v.isDate()) {
        auto parts = automation::splitDate(v.toDate());
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                      parts.hour, parts.minute, parts.second);
        return SqlString(text);
    }
    if (v.isNumber()) return automation::formatDouble(v.toDouble());
    return SqlString(v.toString());
}

std::string SqlNumber(double value, int decimals) {
    if (!std::isfinite(value)) automation::raise(automation::err::Overflow, "sqltext", "a number out of range");
    char text[512];
    // "%.15g" may give an exponent (1e+20), so its text is read back and printed with "%.*f". The
    // largest double has 309 digits before the point, which with 30 decimals fits the buffer.
    std::snprintf(text, sizeof text, "%.15g", value);
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 30), std::strtod(text, nullptr));
    std::string out = text;
    // Zeros are stripped only behind a point; otherwise 100 would become 1.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

std::string SqlHundredths(std::int64_t hundredths) {
    // The magnitude as unsigned: the smallest int64 has no positive twin.
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    // The sign is written apart because -5 has no whole part to carry it.
    std::string out = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
    if (const auto fraction = magnitude % 100; fraction != 0) {
        out += '.';
        // The tens digit is written even when 0: 5 gives ".05", 50 gives ".5".
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
    }
    return out;
}

std::string likeLiteral(std::string_view text) { return bracketed(text, "%_["); }

std::string filterString(std::string_view value) { return quoted(value); }

std::string filterLikeLiteral(std::string_view text) { return bracketed(text, "*%["); }

}  // namespace sqltext
