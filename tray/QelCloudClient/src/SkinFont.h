#pragma once
// A point font for the window's texts, rendered by FreeType from a font
// file at 96 dots per inch, and the text drawing the window relies on:
// measuring a single line and drawing it into a rectangle with the usual
// layout flags, blended by each glyph's coverage and clipped to the
// rectangle. A font that could not be created measures every text as 0 x 0
// and draws nothing.
//
//   FontEngine engine;
//   SkinFont title(engine, "/usr/share/fonts/.../font.ttc", 110);  // 11 points
//   Size size = title.measure("text");
//   title.draw(surface, "text", {16, 0, 16 + size.width, 36}, TextFormat::Element, {255, 255, 255});
#include <filesystem>
#include <memory>
#include <string_view>

#include "Geometry.h"
#include "Surface.h"

namespace QelCloudClient {

// Text-layout flags, with the values the window's element records keep.
namespace TextFormat {
constexpr unsigned Centre = 0x1;
constexpr unsigned VerticalCentre = 0x4;
constexpr unsigned SingleLine = 0x20;
constexpr unsigned EndEllipsis = 0x8000;
constexpr unsigned Default = Centre | VerticalCentre | SingleLine;  // 37
constexpr unsigned Element = Default | EndEllipsis;                 // 32805
}  // namespace TextFormat

// The FreeType library instance that the fonts share; it must outlive them.
class FontEngine {
public:
    FontEngine();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;
    void* handle() const { return library_; }

private:
    void* library_ = nullptr;
};

class SkinFont {
public:
    SkinFont(FontEngine& engine, const std::filesystem::path& file, int tenthsOfPoint);
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

    bool isValid() const { return face_ != nullptr; }
    // Width of the line and the font's line height, in pixels.
    Size measure(std::string_view utf8) const;
    void draw(Surface& surface, std::string_view utf8, Rect rect, unsigned format, Rgb colour) const;

private:
    int advance(char32_t c) const;

    void* face_ = nullptr;
    int ascender_ = 0;
    int lineHeight_ = 0;
};

}  // namespace QelCloudClient
