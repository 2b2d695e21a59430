#include "ui/TextUnits.h"

#include <iconv.h>

namespace ui {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}
}  // namespace

size_t charCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

size_t byteOffsetOfChar(std::string_view s, size_t index) {
    size_t i = 0;
    while (i < s.size() && index > 0) {
        i += sequenceLength(static_cast<unsigned char>(s[i]));
        --index;
    }
    return i < s.size() ? i : s.size();
}

std::string charSubstr(std::string_view s, size_t start, size_t count) {
    size_t a = byteOffsetOfChar(s, start);
    if (count == std::string::npos) return std::string(s.substr(a));
    size_t b = a + byteOffsetOfChar(s.substr(a), count);
    return std::string(s.substr(a, b - a));
}

size_t gbkByteLength(std::string_view s) {
    static thread_local iconv_t cd = iconv_open("GBK", "UTF-8");
    size_t total = 0;
    size_t i = 0;
    while (i < s.size()) {
        size_t len = sequenceLength(static_cast<unsigned char>(s[i]));
        if (len == 1) {
            ++total;
            ++i;
            continue;
        }
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            total += 2;
        } else {
            char in[4] = {};
            char out[8] = {};
            size_t n = std::min(len, s.size() - i);
            for (size_t k = 0; k < n; ++k) in[k] = s[i + k];
            char* ip = in;
            char* op = out;
            size_t il = n, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) total += 1;
            else total += sizeof out - ol;
        }
        i += len;
    }
    return total;
}

}  // namespace ui
