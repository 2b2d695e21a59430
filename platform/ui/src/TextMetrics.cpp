#include "ui/TextMetrics.h"

#include <cmath>

#include "ui/TextUnits.h"

namespace ui {

int fontPixelHeight(const StdFont* font) {
    double points = font ? font->size : 9.0;
    int h = static_cast<int>(std::lround(points * 4.0 / 3.0));
    return h < 1 ? 1 : h;
}

TextExtent textExtent(const StdFont* font, std::string_view utf8) {
    int h = fontPixelHeight(font);
    int cell = (h + 1) / 2;
    return {static_cast<int>(gbkByteLength(utf8)) * cell, h};
}

}  // namespace ui
