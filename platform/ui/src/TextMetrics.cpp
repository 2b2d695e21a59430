/*
 * Estimates text size from the font height and the GBK byte count, and reads the '&' marks in
 * captions. Drawing code can install its own measure; until then drawingTextExtent falls back to
 * the estimate.
 */
#include "ui/TextMetrics.h"

#include <cmath>
#include <memory>

#include "ui/TextUnits.h"

namespace ui {

int fontPixelHeight(const StdFont* font) {
    // Points become pixels at 4/3, so 9 points, also used when there is no font, gives 12.
    double points = font ? font->size : 9.0;
    int h = static_cast<int>(std::lround(points * 4.0 / 3.0));
    return h < 1 ? 1 : h;
}

TextExtent textExtent(const StdFont* font, std::string_view utf8) {
    int h = fontPixelHeight(font);
    // Half the height, rounded up, is the width of one GBK byte: at 12 pixels that is 6, so "中a",
    // three bytes, is 18 wide.
    int cell = (h + 1) / 2;
    return {static_cast<int>(gbkByteLength(utf8)) * cell, h};
}

}  // namespace ui

namespace ui {

std::string withoutAccessKeys(std::string_view caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // "A&&B" keeps one '&'; a single one at the very end is dropped.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == '&') continue;
        out += caption[i];
    }
    return out;
}

char32_t accessKeyOf(std::string_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const char c = caption[i + 1];
        if (c == '&') {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') return static_cast<char32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char32_t>(c);
        // The first single '&' decides: "S&ave" gives 'A', while a mark before punctuation gives 0
        // without looking further.
        return 0;
    }
    return 0;
}

namespace {
TextMeasure& drawingMeasure() {
    static TextMeasure measure;
    return measure;
}
}  // namespace

void setDrawingTextMeasure(TextMeasure measure) { drawingMeasure() = std::move(measure); }

TextExtent drawingTextExtent(const StdFont* font, std::string_view utf8) {
    if (!drawingMeasure()) return textExtent(font, utf8);
    if (font) return drawingMeasure()(*font, utf8);
    static const auto usual = std::make_shared<StdFont>();
    return drawingMeasure()(*usual, utf8);
}

}  // namespace ui
