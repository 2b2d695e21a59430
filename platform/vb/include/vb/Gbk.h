#pragma once
// The ANSI code page of the system, GBK (code page 936). Texts live in
// memory as UTF-8; "byte lengths" are what a text takes in GBK: an ASCII
// character counts 1, a Chinese (double-byte) character 2. A character that
// GBK cannot represent becomes "?" in GBK and so counts 1.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb::gbk {

// Bytes the character takes in GBK: 1 or 2.
int charBytes(char32_t codePoint);
// The GBK code of a character: a byte below 0x100 or lead * 256 + trail;
// nothing when GBK has no such character.
std::optional<uint16_t> codeOf(char32_t codePoint);
// The character of a GBK code; nothing for an unassigned code.
std::optional<char32_t> charOf(uint16_t code);

// Byte length of UTF-8 text in GBK.
int32_t byteLength(std::string_view utf8);
// The leading characters that fit in `bytes` bytes (never half a character).
std::string byteLeft(std::string_view utf8, int32_t bytes);
// The characters from byte `start` (from 1) on that fit wholly in `length`
// bytes, or to the end when no length is given. A character cut by `start`
// is left out, as is one cut by the end of the range.
std::string byteMid(std::string_view utf8, int32_t start, std::optional<int32_t> length = std::nullopt);

// What a text takes in a declared text column: the one measure of the
// columns and of the boxes that feed them. For char and varchar, bytes of
// the double-byte code page: ASCII 1, any other character 2 (a box bound to
// such a column refuses a character GBK lacks: firstOutsideGbk); for nchar
// and nvarchar, UTF-16 code units (a character beyond the basic plane 2).
// A byte that starts no character counts as the lead byte of one.
size_t columnLength(std::string_view utf8, bool unicode);
// The longest start of a text within `units` of columnLength; never half a
// character.
std::string_view columnLeft(std::string_view utf8, size_t units, bool unicode);
// The first character of a text that GBK cannot represent (and a char or
// varchar column therefore cannot hold); nothing when it holds them all.
std::optional<char32_t> firstOutsideGbk(std::string_view utf8);

// A text read once on its way into a column: its columnLength without the
// blanks that end it (the column drops them), or the first character the
// column cannot take: one GBK lacks (for char and varchar), or a control
// character (C0, DEL, C1) other than the tab and the line breaks a text of
// several lines keeps. The scan stops at that character.
struct ColumnText {
    size_t length = 0;     // as far as the scan went
    char32_t refused = 0;  // 0: none
    bool control = false;  // the refused character is a control character
};
ColumnText scanForColumn(std::string_view utf8, bool unicode, bool keepsLineBreaks);
// Whether a character is a control character (C0, DEL or C1).
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Conversion through iconv. A character GBK lacks becomes "?"; an invalid
// GBK byte becomes U+FFFD.
std::string toGbk(std::string_view utf8);
std::string fromGbk(std::string_view gbk);

}  // namespace vb::gbk
