#pragma once
#include <string>

namespace workbook {

// Display width of a text in characters of the default font: wide (CJK)
// characters take two.
inline double textWidth(const std::string& text) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return width;
}

}  // namespace workbook
