#pragma once
// Character positions in UTF-8 text. The VB string functions count
// characters, not bytes; a character is one Unicode code point. A byte that
// does not start a valid sequence counts as one character of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace vb::utf8 {

// The code point at byte `pos`, advancing `pos` past it; U+FFFD for an
// invalid byte (which is then passed over alone).
char32_t decode(std::string_view text, size_t& pos);
void append(std::string& out, char32_t codePoint);
std::string encode(char32_t codePoint);

// Number of characters.
size_t length(std::string_view text);
// Byte offset of the character with 0-based index `chars`; text.size() when
// the text has no more characters than that.
size_t offsetOf(std::string_view text, size_t chars);
// Number of characters in the first `bytes` bytes.
size_t charsBefore(std::string_view text, size_t bytes);

}  // namespace vb::utf8
