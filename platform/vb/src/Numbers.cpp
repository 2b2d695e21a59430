/*
 * Reads numbers out of text, tells whether a value counts as a number, and rounds and prints
 * numbers. Reading removes blanks first, then takes the longest numeric start and ignores what
 * follows it, so text without a number reads as 0. A number too large to hold or a negative count
 * of decimals raises an error. No function keeps state between calls.
 */
#include "vb/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "automation/Convert.h"
#include "automation/Error.h"

namespace vb {

using automation::raise;
namespace err = automation::err;

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without blanks, tabs and line breaks, as Val reads it.
std::string compact(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (!isSkipped(c)) r += c;
    return r;
}

double radixValue(std::string_view digits, int base) {
    uint64_t v = 0;
    size_t n = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= base) break;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after every digit, so v stays within 32 bits and the next 64-bit step cannot
        // wrap.
        if (v > 0xFFFFFFFFull) raise(err::Overflow);
        ++n;
    }
    if (n == 0) return 0;
    // As VB types the literal: up to 4 hex digits (6 octal) an Integer, else a Long.
    bool small = base == 16 ? n <= 4 : v <= 0xFFFF;
    if (small) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

double Val(std::string_view text) {
    std::string s = compact(text);
    if (s.size() >= 2 && s[0] == '&') {
        char k = s[1];
        if (k == 'h' || k == 'H') return radixValue(std::string_view(s).substr(2), 16);
        if (k == 'o' || k == 'O') return radixValue(std::string_view(s).substr(2), 8);
        // A bare "&" also means octal: "&17" is 15.
        return radixValue(std::string_view(s).substr(1), 8);
    }
    size_t i = 0;
    // Holds just the accepted characters, so strtod never sees forms it would take and this reader
    // does not, such as "inf" or "0x10".
    std::string clean;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        // strtod has no "d" exponent, so both letters become "e": "1.5D3" is read as 1500.
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j > start) clean += exp;  // an exponent without digits is not read
    }
    double v = std::strtod(clean.c_str(), nullptr);
    if (std::isinf(v)) raise(err::Overflow);
    return v;
}

bool IsNumeric(const automation::Variant& value) {
    using automation::VarType;
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal: return true;
        case VarType::String: return automation::parseNumber(value.str()).has_value();
        // An object counts by its value, tested in turn; an automation error while fetching it
        // means not numeric.
        case VarType::Object: try { return !value.isNothing() && IsNumeric(value.value());
            } catch (const automation::AutomationError&) {
                return false;
            }
        default: return false;
    }
}

double Round(double value, int32_t decimals) {
    if (decimals < 0) raise(err::InvalidCall);
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    if (decimals == 0) return std::nearbyint(value);
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    if (std::isinf(scaled)) return value;
    return std::nearbyint(scaled) / scale;
}

// The two differ below zero: Int(-2.5) is -3, Fix(-2.5) is -2.
double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

std::string Hex(int32_t value) {
    // A negative value prints as its 32-bit two's complement, -1 as "FFFFFFFF", so at most 8
    // digits are needed.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(value));
    return buf;
}

}  // namespace vb
