#pragma once
// Text measures the controls need: characters of UTF-8 text and the GBK
// (code page 936) byte length that ANSI edit boxes count in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

size_t charCount(std::string_view utf8);
// Byte offset of character `index` (the text's size when past the end).
size_t byteOffsetOfChar(std::string_view utf8, size_t index);
std::string charSubstr(std::string_view utf8, size_t start, size_t count = std::string::npos);
// GBK byte length: ASCII counts 1, a Chinese character 2; a character that
// GBK cannot hold counts 1 (it would be stored as "?").
size_t gbkByteLength(std::string_view utf8);
// Edit-window positions (GBK bytes) and character positions: the GBK offset
// of character `index`, and the character at GBK offset `bytes` (an offset
// inside a double-byte character counts as the character after it).
size_t gbkOffsetOfChar(std::string_view utf8, size_t index);
size_t charIndexOfGbkOffset(std::string_view utf8, size_t bytes);
// A character's UTF-8 text from its code point (nothing for an invalid one).
std::string utf8OfCodePoint(uint32_t codePoint);

}  // namespace ui
