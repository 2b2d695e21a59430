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

}  // namespace ui
