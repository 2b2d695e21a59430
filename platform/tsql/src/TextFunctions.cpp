// The text built-ins, run inside SQLite: LEN, DATALENGTH, LEFT, RIGHT,
// SUBSTRING, CHARINDEX, REPLACE, REVERSE, TRIM, REPLICATE, SPACE, STUFF, STR.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "BuiltinRuntime.h"
#include "Conversions.h"
#include "RuntimeArguments.h"
#include "sqldb/Text.h"

namespace tsql::runtime {

using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::Value;

namespace {

DbError invalidLength(const char* fn) {
    return DbError(ErrorCode::Other, std::string("Invalid length parameter passed to the ") + fn + " function.", 536);
}

// Byte offset of the n-th character.
std::size_t byteOffset(const std::string& s, long long chars) {
    std::size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

std::size_t findFolded(const std::string& hay, const std::string& needle, std::size_t from) {
    // Folding only ASCII letters leaves byte lengths alone, so a position found in the folded copy
    // also holds in the original text. Letters beyond ASCII match only in the same case.
    std::string h = sqldb::toLowerAscii(hay), n = sqldb::toLowerAscii(needle);
    return h.find(n, from);
}

}  // namespace

Value fnLen(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    // Trailing blanks don't count, but leading ones do: ' ab  ' gives 3.
    return Value(static_cast<std::int64_t>(sqldb::utf8Length(sqldb::trimRightBlanks(s))));
}

Value fnDataLength(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    if (a[0].isBlob()) return Value(static_cast<std::int64_t>(a[0].bytes().size()));
    if (a[0].isInteger()) return Value(std::int64_t{4});
    if (a[0].isReal()) return Value(std::int64_t{8});
    // Bytes: those of the double-byte code page, or two per UTF-16 unit for Unicode text.
    bool unicode = a[1].toInteger() != 0;
    auto units = static_cast<std::int64_t>(sqldb::declaredLength(a[0].text(), unicode));
    return Value(unicode ? 2 * units : units);
}

Value fnLeft(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    if (n < 0) throw invalidLength("left");
    return Value(utf8Substring(textOf(a[0]), 0, n));
}

Value fnRight(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    if (n < 0) throw invalidLength("right");
    std::string s = textOf(a[0]);
    long long len = static_cast<long long>(sqldb::utf8Length(s));
    // Returning the whole text here also keeps the start below, len - n, from going negative.
    if (n >= len) return Value(s);
    return Value(utf8Substring(s, len - n, n));
}

Value fnSubstring(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 3)) return Value();
    long long start = integerOf(a[1]), len = integerOf(a[2]);
    if (len < 0) throw invalidLength("substring");
    long long end = 0;  // exclusive, 1-based; a sum beyond the range reaches past any text
    // The end is taken from the start as given, before it is raised to 1, so positions before the
    // text use up length: start -1 and length 4 give end 3, hence the first two characters. As len
    // is not negative here, the sum can only overflow upwards.
    if (__builtin_add_overflow(start, len, &end)) end = std::numeric_limits<long long>::max();
    if (start < 1) start = 1;
    if (end <= start) return Value(std::string());
    return Value(utf8Substring(textOf(a[0]), start - 1, end - start));
}

Value fnCharIndex(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    std::string needle = textOf(a[0]), hay = textOf(a[1]);
    long long start = a.size() > 2 && !a[2].isNull() ? integerOf(a[2]) : 1;
    if (start < 1) start = 1;
    // An empty needle would otherwise be found at the starting offset itself.
    if (needle.empty()) return Value(std::int64_t{0});
    auto pos = findFolded(hay, needle, byteOffset(hay, start - 1));
    if (pos == std::string::npos) return Value(std::int64_t{0});
    return Value(static_cast<std::int64_t>(sqldb::utf8Length(std::string_view(hay).substr(0, pos)) + 1));
}

Value fnReplace(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 3)) return Value();
    std::string s = textOf(a[0]), from = textOf(a[1]), to = textOf(a[2]);
    // An empty pattern would match at i each time without moving it, and the loop would never end.
    if (from.empty()) return Value(s);
    std::string out;
    std::size_t i = 0;
    for (;;) {
        auto pos = findFolded(s, from, i);
        if (pos == std::string::npos) break;
        out += s.substr(i, pos - i);
        out += to;
        // Continues after the match in the source, so inserted text is not searched again:
        // replacing 'a' by 'aa' in 'aa' gives 'aaaa'. Unmatched stretches are copied from s and
        // keep their case.
        i = pos + from.size();
    }
    out += s.substr(i);
    return Value(out);
}

Value fnReverse(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    // Whole characters are collected and then joined backwards; reversing the bytes would break
    // multi-byte UTF-8 sequences.
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        chars.push_back(s.substr(i, j - i));
        i = j;
    }
    std::string out;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    return Value(out);
}

Value fnTrim(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    std::size_t b = s.find_first_not_of(' ');
    // A text that is empty or all blanks gives an empty text, not NULL.
    if (b == std::string::npos) return Value(std::string());
    std::size_t e = s.find_last_not_of(' ');
    return Value(s.substr(b, e - b + 1));
}

Value fnReplicate(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    // A negative count gives NULL here, whereas LEFT and RIGHT throw on one.
    if (n < 0) return Value();
    std::string s = textOf(a[0]), out;
    for (long long i = 0; i < n && out.size() < 8000; ++i) out += s;
    return Value(out);
}

Value fnSpace(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    long long n = integerOf(a[0]);
    if (n < 0) return Value();
    // The negative case has to be gone before the cast, which would turn it into a huge unsigned
    // size.
    return Value(std::string(static_cast<std::size_t>(std::min(n, 8000LL)), ' '));
}

Value fnStuff(sqldb::Database&, std::span<const Value> a) {
    // Only the first three arguments make the result NULL; a NULL replacement is read below as
    // empty text, so the range is just deleted.
    if (anyNull(a, 3)) return Value();
    std::string s = textOf(a[0]);
    long long start = integerOf(a[1]), len = integerOf(a[2]);
    long long total = static_cast<long long>(sqldb::utf8Length(s));
    // An empty text has total 0, so every start is out of range and the result is NULL.
    if (start < 1 || start > total || len < 0) return Value();
    std::string insert = a[3].isNull() ? std::string() : textOf(a[3]);
    long long rest = 0;  // where the text goes on; beyond its end when the sum overflows
    if (__builtin_add_overflow(start - 1, len, &rest)) rest = total;
    // With 'abcdef', start 2, length 3 and 'X', this joins 'a', 'X' and what follows offset 4,
    // giving 'aXef'. The last count, total, is merely an upper bound for the remainder.
    return Value(utf8Substring(s, 0, start - 1) + insert + utf8Substring(s, rest, total));
}

Value fnStr(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    double v = toNumber(a[0]).toReal();
    // A missing or NULL length means 10, and missing or NULL decimals mean 0.
    long long length = a.size() > 1 && !a[1].isNull() ? integerOf(a[1]) : 10;
    // No text has a negative length; one longer than 8000 is cut there, as SPACE and REPLICATE do.
    if (length < 0) return Value();
    length = std::min(length, 8000LL);
    long long decimals = a.size() > 2 && !a[2].isNull() ? std::min(integerOf(a[2]), 16LL) : 0;
    char buf[128];
    // Rounded before formatting because printf rounds the binary value: 2.675 is stored slightly
    // below that and would print as 2.67.
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), roundDecimal(v, static_cast<int>(decimals)));
    std::string s = buf;
    // A number that doesn't fit is shown as asterisks rather than cut: 12345 in length 3 gives
    // '***'. One that fits is padded on the left, so 12.5 with length 6 and one decimal gets two
    // blanks in front.
    if (static_cast<long long>(s.size()) > length) return Value(std::string(static_cast<std::size_t>(length), '*'));
    return Value(std::string(static_cast<std::size_t>(length) - s.size(), ' ') + s);
}

}  // namespace tsql::runtime
