/*
 * Reads and writes UTF-8 one code point at a time and converts between character counts and byte
 * offsets. decode takes the caller's position and moves it past what it read; length, offsetOf and
 * charsBefore walk the text through it, so they agree on what one character is, broken bytes
 * included. encode is append on an empty string.
 */
#include "vb/Utf8.h"

namespace vb::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Needs pos < s.size(), since the first byte is read unchecked. Bad input gives U+FFFD and moves
// pos by one byte only, so the callers' loops end and a valid character right after a broken one
// is still read: "\xE4" "a" gives U+FFFD, then "a".
char32_t decode(std::string_view s, size_t& pos) {
    auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07, min = 0x10000;
    else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // sequence cut off by the end
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        if (!isContinuation(b)) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // min refuses overlong forms: C0 80 would decode to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(char32_t cp) {
    std::string s;
    append(s, cp);
    return s;
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) decode(s, pos);
    return n;
}

size_t offsetOf(std::string_view s, size_t chars) {
    size_t pos = 0;
    for (size_t i = 0; i < chars && pos < s.size(); ++i) decode(s, pos);
    return pos;
}

size_t charsBefore(std::string_view s, size_t bytes) {
    size_t n = 0;
    // A character that starts before the limit counts whole: for "会a", 1 to 3 bytes give 1 and 4
    // give 2.
    for (size_t pos = 0; pos < s.size() && pos < bytes; ++n) decode(s, pos);
    return n;
}

}  // namespace vb::utf8
