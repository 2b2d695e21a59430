/*
 * Converts between positions counted in characters, UTF-8 bytes and GBK bytes, for text that is
 * itself held as UTF-8.
 */
#include "ui/TextUnits.h"

#include "vb/Gbk.h"
#include "vb/Utf8.h"

namespace ui {

size_t charCount(std::string_view s) { return vb::utf8::length(s); }

size_t byteOffsetOfChar(std::string_view s, size_t index) { return vb::utf8::offsetOf(s, index); }

std::string charSubstr(std::string_view s, size_t start, size_t count) {
    size_t a = byteOffsetOfChar(s, start);
    if (count == std::string::npos) return std::string(s.substr(a));
    size_t b = a + byteOffsetOfChar(s.substr(a), count);
    return std::string(s.substr(a, b - a));
}

size_t gbkByteLength(std::string_view s) { return static_cast<size_t>(vb::gbk::byteLength(s)); }

size_t gbkOffsetOfChar(std::string_view s, size_t index) {
    return gbkByteLength(s.substr(0, byteOffsetOfChar(s, index)));
}

// An offset inside a two-byte character counts that character whole: in "中a", offset 1 gives index
// 1, as does offset 2.
size_t charIndexOfGbkOffset(std::string_view s, size_t bytes) {
    size_t at = 0, chars = 0, i = 0;
    while (i < s.size() && at < bytes) {
        size_t next = i + byteOffsetOfChar(s.substr(i), 1);
        at += gbkByteLength(s.substr(i, next - i));
        i = next;
        ++chars;
    }
    return chars;
}

std::string utf8OfCodePoint(uint32_t c) {
    // Surrogates and values past 0x10FFFF are not characters, so they give an empty string.
    if (c >= 0x110000 || (c >= 0xD800 && c < 0xE000)) return {};
    return vb::utf8::encode(static_cast<char32_t>(c));
}

}  // namespace ui
