/*
 * Converts values between the T-SQL types and writes dates and numbers as text. convertValue()
 * chooses by the target type: dates go through readDate() and a rounding to the type's precision,
 * whole numbers through toIntegerValue(), other numbers through readReal(), and text is written by
 * dateText() or numberText(). valueForColumn() adds the length check of a column being stored to.
 * What cannot be converted is thrown as a DbError with SQL Server's error number; NULL passes
 * through convertValue() unchanged.
 */
#include "Conversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "sqldb/Decimal.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::ValueKind;

DbError conversionError(const char* toTypeName, int native) {
    return DbError(ErrorCode::Conversion,
                   std::string("Conversion failed when converting the value to data type ") + toTypeName + ".", native);
}

// Checks a value against the declared length of a text column and throws 8152 when it cannot be
// made to fit. Columns without a limit, NULL and binary values pass as they are.
Value fitToColumn(const Value& v, const TypeInfo& column) {
    if (!column.isText() || column.size <= 0 || column.isLong || v.isNull() || v.isBlob()) return v;
    // Holds the written form of a number, so that the view taken on the next line has something to
    // point into; for text the view looks at the value itself and nothing is copied.
    std::string text = v.isText() ? std::string() : v.toText();
    std::string_view s = v.isText() ? std::string_view(v.text()) : std::string_view(text);
    auto fitted = sqldb::fitDeclaredLength(s, static_cast<std::size_t>(column.size), column.unicode);
    if (!fitted) throw DbError(ErrorCode::Constraint, "String or binary data would be truncated.", 8152);
    // Nothing was cut, so the value goes back as it came: a number that fits stays a number.
    if (fitted->size() == s.size()) return v;
    return Value(std::string(*fitted));
}

// For a text column with a limit the conversion runs with size 0, meaning no limit, and the length
// is checked afterwards. Given the real size, convertValue() would cut the text silently and
// fitToColumn() would have nothing left to refuse.
Value valueForColumn(const Value& v, const TypeInfo& from, const TypeInfo& column) {
    if (!column.isText() || column.size <= 0 || column.isLong) return convertValue(v, from, column);
    return fitToColumn(convertValue(v, from, TypeInfo::text(0, column.unicode)), column);
}

// Reads a whole text as a number: sign, digits, point, digits, exponent, with blanks around it
// ignored. Answers nullopt for anything else, so callers choose their own error.
std::optional<ParsedNumber> parseNumber(std::string_view text) {
    text = sqldb::trimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0, fracDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    bool dot = false, exponent = false;
    if (i < text.size() && text[i] == '.') {
        dot = true;
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough: "12." and ".5" are numbers, "." and "+" are
    // not.
    if (digits + fracDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++e;
        // An exponent without digits, as in "1e", spoils the whole text.
        if (e == 0) return std::nullopt;
    }
    // Something follows the number, as in "12abc".
    if (i != text.size()) return std::nullopt;
    std::string s(text);
    ParsedNumber n;
    n.real = std::strtod(s.c_str(), nullptr);
    // Eighteen digits fit 64 bits whatever they are; nineteen may not, so longer numbers have just
    // their real value. "1.0" and "1e3" are not integral either, because of how they are written.
    if (!dot && !exponent && digits <= 18) {
        n.integral = true;
        n.integer = std::strtoll(s.c_str(), nullptr, 10);
    }
    return n;
}

double roundDecimal(double v, int scale) { return sqldb::roundDecimal(v, scale); }

// Cuts towards zero after the given number of places; a negative scale cuts before the point, so
// 1234 at -2 gives 1200.
double truncateDecimal(double v, int scale) {
    if (scale < -308 || v == 0) return 0.0;
    if (scale > 308 || !std::isfinite(v)) return v;
    double p = std::pow(10.0, scale);
    // Places beyond what the double holds: nothing to cut.
    if (!std::isfinite(v * p)) return v;
    // The rounding to six places repairs what the multiplication lost: 1.15 * 100 comes out just
    // under 115, and cutting that directly would give 1.14.
    double r = std::trunc(roundDecimal(v * p, 6)) / p;
    // Turns a negative zero into a plain one.
    return r == 0 ? 0.0 : r;
}

namespace {

const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Fills on the left up to the width; a longer number is not cut.
std::string pad(int v, int width, char fill = '0') {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), fill);
    return s;
}

std::string hour12(const sqldb::DateTime& d, bool seconds, bool millis) {
    // Midnight and noon both leave 0 and are written as 12. The hour is filled with a blank: 13:07
    // becomes " 1:07PM".
    int h = d.hour % 12;
    if (h == 0) h = 12;
    std::string s = pad(h, 2, ' ') + ":" + pad(d.minute, 2);
    if (seconds) s += ":" + pad(d.second, 2);
    if (millis) s += ":" + pad(d.millisecond, 3);
    return s + (d.hour < 12 ? "AM" : "PM");
}

// Six significant digits, as SQL Server writes a float by default: 123456789 becomes
// "1.23457e+008".
std::string floatText(double v) {
    // Catches negative zero too, which would print as "-0".
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::string s = buf;
    auto e = s.find('e');
    if (e != std::string::npos) {
        // SQL Server writes three exponent digits: 1.23457e+008.
        std::string mant = s.substr(0, e);
        char sign = s[e + 1];
        std::string exp = s.substr(e + 2);
        while (exp.size() < 3) exp.insert(exp.begin(), '0');
        s = mant + "e" + sign + exp;
    }
    return s;
}

std::string fixedText(double v, int scale) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", scale, roundDecimal(v, scale));
    std::string s = buf;
    // A small negative number can round to nothing: -0.001 with two places would read "-0.00", so
    // the sign goes when only zeros are left.
    if (s[0] == '-') {
        bool allZero = true;
        for (char c : s.substr(1))
            if (c != '0' && c != '.') allZero = false;
        if (allZero) s.erase(0, 1);
    }
    return s;
}

// Styles with and without the century read alike: 103 counts as 3. Only 0 and 1 are answered.
int dateOrderOfStyle(int style) {
    // 0 = month/day/year (default), 1 = day/month/year, 2 = year/month/day
    switch (style % 100) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 13: return 1;
        default: return 0;
    }
}

}  // namespace

// The date of a canonical text ("2024-05-01 13:07:00.000"); nullopt for
// another shape, or for a text of that shape that names no real day or time
// (damaged: not a date).
std::optional<sqldb::DateTime> canonicalDateOf(std::string_view t) {
    if (!sqldb::isCanonicalDateTime(t)) return std::nullopt;
    // Does not check the characters it reads, so the test of the shape must come first.
    auto digits = [&t](size_t at, size_t n) {
        int value = 0;
        for (size_t i = at; i < at + n; ++i) value = value * 10 + (t[i] - '0');
        return value;
    };
    sqldb::DateTime d;
    d.year = digits(0, 4);
    d.month = digits(5, 2);
    d.day = digits(8, 2);
    d.hour = digits(11, 2);
    d.minute = digits(14, 2);
    d.second = digits(17, 2);
    d.millisecond = digits(20, 3);
    // The milliseconds need no test: three digits cannot pass 999.
    if (!sqldb::isValidDate(d.year, d.month, d.day) || d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

// Writes a date in a CONVERT style; a negative style counts as 0, and an unknown one throws 281.
// The month must be 1 to 12, since it picks the name from monthNames.
std::string dateText(const sqldb::DateTime& d, int style) {
    if (style < 0) style = 0;
    // The canonical styles (what reports convert every row's date with) are
    // written into one buffer, without the pieces the other styles need.
    if ((style == 20 || style == 120 || style == 21 || style == 121 || style == 25 || style == 23) && d.year >= 0 &&
        d.year <= 9999) {
        // The buffer is exactly "yyyy-mm-dd hh:mm:ss.mmm", hence the four-digit limit on the year
        // above. The styles are its beginnings: 10 characters for the date, 19 with the time, 23
        // with milliseconds.
        char text[23];
        sqldb::putCanonicalDateTime(d, text);
        if (style == 23) return std::string(text, 10);
        if (style == 20 || style == 120) return std::string(text, 19);
        return std::string(text, 23);
    }
    std::string y4 = pad(d.year, 4), y2 = pad(d.year % 100, 2);
    std::string mm = pad(d.month, 2), dd = pad(d.day, 2);
    std::string time24 = pad(d.hour, 2) + ":" + pad(d.minute, 2) + ":" + pad(d.second, 2);
    std::string mon = monthNames[d.month - 1];
    // Up to style 12, the short number writes a two-digit year and the one with 100 added four
    // digits, except 0, 8 and 9, which write the same as 100, 108 and 109.
    switch (style) {
        case 0:
        case 100: return mon + " " + pad(d.day, 2, ' ') + " " + y4 + " " + hour12(d, false, false);
        case 1: return mm + "/" + dd + "/" + y2;
        case 101: return mm + "/" + dd + "/" + y4;
        case 2: return y2 + "." + mm + "." + dd;
        case 102: return y4 + "." + mm + "." + dd;
        case 3: return dd + "/" + mm + "/" + y2;
        case 103: return dd + "/" + mm + "/" + y4;
        case 4: return dd + "." + mm + "." + y2;
        case 104: return dd + "." + mm + "." + y4;
        case 5: return dd + "-" + mm + "-" + y2;
        case 105: return dd + "-" + mm + "-" + y4;
        case 6: return dd + " " + mon + " " + y2;
        case 106: return dd + " " + mon + " " + y4;
        case 7: return mon + " " + dd + ", " + y2;
        case 107: return mon + " " + dd + ", " + y4;
        case 8:
        case 108: return time24;
        case 9:
        case 109: return mon + " " + pad(d.day, 2, ' ') + " " + y4 + " " + hour12(d, true, true);
        case 10: return mm + "-" + dd + "-" + y2;
        case 110: return mm + "-" + dd + "-" + y4;
        case 11: return y2 + "/" + mm + "/" + dd;
        case 111: return y4 + "/" + mm + "/" + dd;
        case 12: return y2 + mm + dd;
        case 112: return y4 + mm + dd;
        case 13:
        case 113: return dd + " " + mon + " " + y4 + " " + time24 + ":" + pad(d.millisecond, 3);
        case 14:
        case 114: return time24 + ":" + pad(d.millisecond, 3);
        // The canonical styles get here only for a year outside 0 to 9999.
        case 20:
        case 120: return y4 + "-" + mm + "-" + dd + " " + time24;
        case 21:
        case 121:
        case 25: return y4 + "-" + mm + "-" + dd + " " + time24 + "." + pad(d.millisecond, 3);
        case 23: return y4 + "-" + mm + "-" + dd;
        case 126:
        case 127: {
            std::string s = y4 + "-" + mm + "-" + dd + "T" + time24;
            // Milliseconds are left out when zero: "2024-05-01T13:07:00".
            if (d.millisecond) s += "." + pad(d.millisecond, 3);
            return s;
        }
        default:
            throw DbError(ErrorCode::Conversion,
                          std::to_string(style) +
                              " is not a valid style number when converting from datetime to a character string.",
                          281);
    }
}

namespace {

// Days either side of 1900-01-01 a number may count as a date: some
// eleven thousand years, far past the years of any date column.
constexpr std::int64_t kMostDays = 4000000;

DbError dateOverflow() {
    return DbError(ErrorCode::Conversion, "Arithmetic overflow error converting expression to data type datetime.",
                   8115);
}

}  // namespace

// Reads a date out of whatever kind of value holds it. Only NULL gives nullopt; text that is no
// date and binary values throw. Callers that have dealt with NULL may therefore use the result
// without a test.
std::optional<sqldb::DateTime> readDate(const Value& v, int style) {
    switch (v.kind()) {
        case ValueKind::Null: return std::nullopt;
        // A number is days after 1900-01-01; one past any date's reach (its
        // milliseconds would not even count) overflows.
        case ValueKind::Integer:
            if (v.integer() < -kMostDays || v.integer() > kMostDays) throw dateOverflow();
            return sqldb::fromMilliseconds(v.integer() * 86400000LL);
        case ValueKind::Real:
            // Written as a negation so that NaN, which fails both comparisons, overflows as well.
            if (!(v.real() >= -kMostDays && v.real() <= kMostDays)) throw dateOverflow();
            // The fraction is the time of day: 1.5 is 1900-01-02 12:00.
            return sqldb::fromMilliseconds(std::llround(v.real() * 86400000.0));
        case ValueKind::Text: {
            // The canonical shape is tried before the style is looked at, so such a text means the
            // same date in every style.
            const std::string& t = v.text();
            // Every stored date has the canonical shape: its digits are read
            // in place (this runs for every row a converted date column has).
            if (auto d = canonicalDateOf(t)) return d;
            if (dateOrderOfStyle(style) == 1) {
                // dd/mm/yyyy: swap into the month-first order the reader knows.
                int a = 0, b = 0, c = 0;
                char s1 = 0, s2 = 0;
                // The limit of 31 on the first number keeps a text that begins with a four-digit
                // year out of the swap. With style 103, "25/12/2024 10:30" gives 25, 12 and 2024
                // and is read as "12/25/2024 10:30".
                if (std::sscanf(t.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) == 5 && s1 == s2 && a <= 31) {
                    auto swapped = std::to_string(b) + s1 + std::to_string(a) + s2 + std::to_string(c);
                    // sscanf stopped at the year; the time, from the first blank on, is carried
                    // over as written.
                    auto rest = t.find(' ');
                    if (rest != std::string::npos) swapped += t.substr(rest);
                    if (auto d = sqldb::parseDateTime(swapped)) return d;
                }
            }
            // Also the second try for a day-first text whose swapped form was no date.
            if (auto d = sqldb::parseDateTime(t)) return d;
            throw DbError(ErrorCode::Conversion,
                          "Conversion failed when converting date and/or time from character string.", 241);
        }
        case ValueKind::Blob: throw conversionError("datetime", 529);
    }
    return std::nullopt;
}

// Moves the milliseconds to the nearest value a datetime can hold, ending in 0, 3 or 7: 124
// becomes 123, 125 becomes 127 and 129 becomes 130.
sqldb::DateTime roundToDatetime(const sqldb::DateTime& d) {
    // Within each ten milliseconds: 0-1 -> 0, 2-4 -> 3.33, 5-8 -> 6.67, 9 -> 10 (ticks of 3.33 ms).
    static const int kTickOf[10] = {0, 0, 3, 3, 3, 7, 7, 7, 7, 10};
    int unit = d.millisecond % 10;
    // Already on a tick.
    if (kTickOf[unit] == unit) return d;
    int ms = d.millisecond - unit + kTickOf[unit];
    if (ms < 1000) {
        sqldb::DateTime out = d;
        out.millisecond = ms;
        return out;
    }
    // From 999 the rounding reaches 1000, which is no millisecond of this second. Going through
    // the count of milliseconds carries it on into the second, minute, day and year.
    auto out = sqldb::fromMilliseconds(sqldb::toMilliseconds(d) - d.millisecond + 1000);
    // Reached by the last millisecond of 9999-12-31, which would round into the year 10000.
    if (out.year > 9999)
        throw DbError(
            ErrorCode::Conversion,
            "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.", 242);
    return out;
}

// To the nearest minute, with the turn at 29.999 seconds: 29998 + 30001 is 59999 and stays in the
// minute, 29999 + 30001 is 60000 and goes to the next.
sqldb::DateTime roundToSmallDatetime(const sqldb::DateTime& d) {
    auto ms = sqldb::toMilliseconds(d) + 30001;
    // Dates before 1900 count negative, and C++ division cuts towards zero; this form goes down
    // instead, so that -1 falls into minute -1 and not 0.
    auto minutes = ms >= 0 ? ms / 60000 : -((-ms + 59999) / 60000);
    return sqldb::fromMilliseconds(minutes * 60000);
}

// Unlike readDate(), answers nullopt for a text that is no date. Rounding to datetime can still
// throw at the end of the year 9999.
std::optional<std::string> datetimeText(std::string_view text, bool small) {
    auto d = sqldb::parseDateTime(text);
    if (!d) return std::nullopt;
    return sqldb::formatDateTime(small ? roundToSmallDatetime(*d) : roundToDatetime(*d));
}

// The result is text in the canonical shape, on a datetime tick; NULL stays NULL.
Value toDate(const Value& v, int style) {
    auto d = readDate(v, style);
    if (!d) return Value();
    return Value(sqldb::formatDateTime(roundToDatetime(*d)));
}

// Numbers and NULL pass unchanged, and blank text counts as 0. Other text becomes an integer or a
// real by the way it is written: "12" is an integer, "12.5" and a whole number of more than 18
// digits are reals.
Value toNumber(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Integer:
        case ValueKind::Real:
        case ValueKind::Null: return v;
        case ValueKind::Text: {
            if (sqldb::trimBlanks(v.text()).empty()) return Value(std::int64_t{0});
            auto n = parseNumber(v.text());
            if (!n) throw conversionError("int");
            return n->integral ? Value(static_cast<std::int64_t>(n->integer)) : Value(n->real);
        }
        case ValueKind::Blob: throw conversionError("int", 529);
    }
    return v;
}

// Writes a number the way its T-SQL type shows it; the value must be an integer or a real. The
// type matters because a decimal may be held as a whole number: 5 from a decimal with two places
// is written "5.00".
std::string numberText(const Value& v, const TypeInfo& from) {
    if (v.isInteger()) {
        if (from.type == ColumnType::Decimal && from.scale > 0)
            return fixedText(static_cast<double>(v.integer()), from.scale);
        if (from.type == ColumnType::Money) return fixedText(static_cast<double>(v.integer()), 2);
        return std::to_string(v.integer());
    }
    double d = v.real();
    switch (from.type) {
        case ColumnType::Decimal: return fixedText(d, from.scale);
        case ColumnType::Money: return fixedText(d, 2);
        case ColumnType::Float:
        case ColumnType::Real: return floatText(d);
        default:
            // A real held under a whole-number type loses its fraction.
            if (from.isInteger()) return std::to_string(static_cast<long long>(d));
            return sqldb::formatReal(d);
    }
}

// Counts UTF-8 characters, not bytes, with start from 0. Bytes of the form 10xxxxxx continue the
// character before them and are stepped over with it: in "aéb", start 1 and count 1 take the two
// bytes of "é". A negative start begins at the first character without shortening the count; one
// past the end gives an empty text.
std::string utf8Substring(std::string_view s, long long start, long long count) {
    if (count <= 0) return {};
    std::size_t i = 0;
    long long ch = 0;
    while (i < s.size() && ch < start) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++ch;
    }
    std::size_t begin = i;
    long long taken = 0;
    while (i < s.size() && taken < count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++taken;
    }
    return std::string(s.substr(begin, i - begin));
}

namespace {

// Works in two steps: the value is read into 64 bits, then checked against the range of the target
// type, so each type raises its own overflow error.
Value toIntegerValue(const Value& v, const TypeInfo& from, const TypeInfo& to) {
    long long r = 0;
    switch (v.kind()) {
        case ValueKind::Integer: r = v.integer(); break;
        case ValueKind::Real:
            if (from.isDateTime()) {
                // A date held as a number goes to the nearest day, where other reals lose their
                // fraction: 1.9 becomes 2 here and 1 below.
                r = std::llround(v.real());
            } else {
                const double x = std::trunc(v.real());
                // Beyond bigint nothing holds it; smaller types say so below.
                if (!(x > -9223372036854775809.0 && x < 9223372036854775808.0)) {
                    if (to.type == ColumnType::BigInt || std::isnan(x))
                        throw DbError(ErrorCode::Conversion,
                                      "Arithmetic overflow error converting expression to data type bigint.", 8115);
                    // Set to the end it ran past, so that the range check below refuses it for
                    // int, smallint and tinyint; for bit it is simply not zero.
                    r = x > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
                } else {
                    r = static_cast<long long>(x);
                }
            }
            break;
        case ValueKind::Text: {
            if (from.isDateTime()) {
                auto d = readDate(v);
                auto ms = sqldb::toMilliseconds(*d);
                // Nearest day, with noon going up: 1900-01-02 12:00 is 1.5 and gives 2.
                r = static_cast<long long>(std::floor(ms / 86400000.0 + 0.5));
                break;
            }
            auto t = sqldb::trimBlanks(v.text());
            if (t.empty()) {
                r = 0;
                break;
            }
            if (to.type == ColumnType::Bit) {
                // The words are accepted for bit alone; other targets refuse them as no number.
                if (sqldb::equalsIgnoreCase(t, "true")) return Value(std::int64_t{1});
                if (sqldb::equalsIgnoreCase(t, "false")) return Value(std::int64_t{0});
            }
            auto n = parseNumber(t);
            // A text with a point or an exponent is refused even when its value is whole, such as
            // "12.0"; a real of the same value would be accepted.
            if (!n || !n->integral) throw conversionError(to.type == ColumnType::Bit ? "bit" : "int");
            r = n->integer;
            break;
        }
        default: throw conversionError("int", 529);
    }
    switch (to.type) {
        // Bit has no overflow: whatever is not zero becomes 1.
        case ColumnType::Bit: return Value(std::int64_t{r != 0 ? 1 : 0});
        case ColumnType::TinyInt:
            if (r < 0 || r > 255)
                throw DbError(ErrorCode::Conversion, "Arithmetic overflow error for data type tinyint.", 220);
            break;
        case ColumnType::SmallInt:
            if (r < -32768 || r > 32767)
                throw DbError(ErrorCode::Conversion, "Arithmetic overflow error for data type smallint.", 220);
            break;
        case ColumnType::Integer:
            if (r < -2147483648LL || r > 2147483647LL)
                throw DbError(ErrorCode::Conversion,
                              "Arithmetic overflow error converting expression to data type int.", 8115);
            break;
        default: break;
    }
    return Value(static_cast<std::int64_t>(r));
}

// Reads a number for the types with a fraction. Blank text is 0 when emptyIsZero is set (float and
// real); otherwise it reaches parseNumber(), which refuses it, as decimal and money need.
double readReal(const Value& v, const char* typeName, bool emptyIsZero) {
    switch (v.kind()) {
        case ValueKind::Integer: return static_cast<double>(v.integer());
        case ValueKind::Real: return v.real();
        case ValueKind::Text: {
            auto t = sqldb::trimBlanks(v.text());
            if (t.empty() && emptyIsZero) return 0;
            auto n = parseNumber(t);
            if (!n) {
                throw DbError(ErrorCode::Conversion,
                              std::string("Error converting data type varchar to ") + typeName + ".", 8114);
            }
            return n->real;
        }
        default: throw conversionError(typeName, 529);
    }
}

}  // namespace

// The type the value comes from matters as much as its kind, since a date may arrive as text or as
// a number. The style governs how dates are written and read, and how a float is written. As NULL
// leaves on the first line, the dates read below can be used without a test.
Value convertValue(const Value& v, const TypeInfo& from, const TypeInfo& to, int style) {
    if (v.isNull() || !to.isKnown()) return v;
    switch (to.type) {
        case ColumnType::Text: {
            std::string s;
            if (from.isDateTime() && !v.isNull()) {
                s = dateText(*readDate(v), style);
            } else if (v.isNumber()) {
                if (from.type == ColumnType::Float || from.type == ColumnType::Real) {
                    if (style == 1 || style == 2) {
                        char buf[64];
                        // Eight significant digits for style 1 and sixteen for style 2: 1234.5 in
                        // style 1 is "1.2345000e+03".
                        std::snprintf(buf, sizeof buf, style == 1 ? "%.7e" : "%.15e", v.toReal());
                        s = buf;
                    } else {
                        s = numberText(v, from);
                    }
                } else {
                    s = numberText(v, from);
                }
            } else if (v.isText()) {
                s = v.text();
            } else {
                const auto& b = v.bytes();
                s.assign(b.begin(), b.end());
            }
            // UTF-8 has at least one byte per character, so a text whose bytes fit needs no cut. A
            // longer one is shortened without an error, as CAST does; storing to a column goes
            // through valueForColumn(), which refuses instead.
            if (to.size > 0 && s.size() > static_cast<std::size_t>(to.size))
                s = std::string(sqldb::leftByDeclaredLength(s, static_cast<std::size_t>(to.size), to.unicode));
            return Value(std::move(s));
        }
        case ColumnType::DateTime: {
            // A datetime already on a tick stays as it is (the common case: one column into another).
            if (!to.small && from.isDateTime() && v.isText() && canonicalDateOf(v.text())) {
                // The last digit of the milliseconds; 0, 3 and 7 are the endings roundToDatetime()
                // leaves alone.
                char last = v.text()[22];
                if (last == '0' || last == '3' || last == '7') return v;
            }
            auto d = readDate(v, style);
            return Value(sqldb::formatDateTime(to.small ? roundToSmallDatetime(*d) : roundToDatetime(*d)));
        }
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt:
        case ColumnType::Bit: return toIntegerValue(v, from, to);
        case ColumnType::Decimal:
        case ColumnType::Money: {
            // A date converts to float, below, but not to decimal or money.
            if (from.isDateTime()) throw conversionError("numeric", 529);
            double d = readReal(v, to.type == ColumnType::Money ? "money" : "numeric", false);
            // Money keeps four places here, though numberText() shows two.
            int scale = to.type == ColumnType::Money ? 4 : to.scale;
            // A whole number needs no rounding, and returning it as it is keeps digits a double
            // would lose, such as the last one of 9007199254740993.
            if (v.isInteger() && scale >= 0) return v;
            return Value(roundDecimal(d, scale));
        }
        case ColumnType::Float:
        case ColumnType::Real: {
            if (from.isDateTime()) {
                auto d = readDate(v);
                // Days since 1900-01-01 with the time as the fraction, the reverse of what
                // readDate() does with a real.
                return Value(sqldb::toMilliseconds(*d) / 86400000.0);
            }
            double d = readReal(v, "float", true);
            // Going through float leaves the precision a real column has: 0.1 becomes about
            // 0.10000000149.
            if (to.type == ColumnType::Real) d = static_cast<double>(static_cast<float>(d));
            return Value(d);
        }
        case ColumnType::Blob: {
            if (v.isBlob()) return v;
            // The bytes of the text are taken as they are stored, without a change of encoding.
            if (v.isText()) return Value::blob(sqldb::Blob(v.text().begin(), v.text().end()));
            throw conversionError("varbinary", 529);
        }
        case ColumnType::Unknown: return v;
    }
    return v;
}

}  // namespace tsql
