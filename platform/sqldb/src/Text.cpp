#include "sqldb/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vb/Gbk.h"

namespace sqldb {

namespace {
inline unsigned char lowerByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

std::string_view trimRightBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

int compareText(std::string_view a, std::string_view b) {
    a = trimRightBlanks(a);
    b = trimRightBlanks(b);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // Sorting and grouping call this for every pair of keys, which mostly
    // are equal or share a long first part (codes, bill numbers): equal bytes
    // are passed over eight at a time, and only bytes that differ are
    // compared without case.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const unsigned char x = lowerByte(static_cast<unsigned char>(a[i]));
        const unsigned char y = lowerByte(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool textEquals(std::string_view a, std::string_view b) { return compareText(a, b) == 0; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerByte(static_cast<unsigned char>(a[i])) != lowerByte(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string toLowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
    return out;
}

std::string toUpperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The boxes that feed a column count with the same function.
std::size_t declaredLength(std::string_view s, bool unicode) { return vb::gbk::columnLength(s, unicode); }

std::string_view leftByDeclaredLength(std::string_view s, std::size_t units, bool unicode) {
    return vb::gbk::columnLeft(s, units, unicode);
}

std::optional<std::string_view> fitDeclaredLength(std::string_view s, std::size_t length, bool unicode) {
    // UTF-8 takes at least as many bytes as either count has units.
    if (s.size() <= length || declaredLength(s, unicode) <= length) return s;
    if (declaredLength(trimRightBlanks(s), unicode) > length) return std::nullopt;
    return leftByDeclaredLength(s, length, unicode);
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace sqldb
