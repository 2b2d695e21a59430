/*
 * Turns UTF-8 text into pixels: the text is decoded to code points, each glyph's advance is
 * rounded to whole pixels, and draw() blends the rendered glyphs onto a surface. Measuring and
 * drawing share advance(), so a rectangle built from measure() fits its text without an ellipsis.
 * The face is loaded and sized once in the constructor, and all later calls use its cached
 * ascender and line height.
 */
#include "SkinFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace QelCloudClient {

namespace {

constexpr unsigned ScreenDpi = 96;

// The characters of a UTF-8 text; a broken sequence stands as U+FFFD.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of bytes that follow, and -1 marks a byte
        // that cannot start a sequence. For C3 A9, C3 gives one extra byte and the bits 3; adding
        // 29 hex from A9 makes E9, "é".
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool broken = extra < 0 || i + extra >= text.size();
        for (int k = 1; !broken && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) broken = true;
            c = (c << 6) | (next & 0x3F);
        }
        if (broken) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
        } else {
            out.push_back(c);
            i += extra + 1;
        }
    }
    return out;
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

// FreeType measures in 1/64 pixel; adding 32 rounds to the nearest pixel, so 100 (1.56 pixels)
// becomes 2.
int pixelsOf(FT_Pos value26dot6) { return static_cast<int>((value26dot6 + 32) >> 6); }

}  // namespace

FontEngine::FontEngine() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FontEngine::~FontEngine() {
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

SkinFont::SkinFont(FontEngine& engine, const std::filesystem::path& file, int tenthsOfPoint) {
    if (!engine.handle()) return;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(engine.handle()), file.c_str(), 0, &face) != 0) return;
    // The size is wanted in 1/64 point: 110 tenths give 110 * 64 / 10 = 704, which is 11 points.
    if (FT_Set_Char_Size(face, 0, tenthsOfPoint * 64 / 10, ScreenDpi, ScreenDpi) != 0) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    ascender_ = pixelsOf(face->size->metrics.ascender);
    // The descender is negative below the baseline, so subtracting it adds its depth to the
    // height.
    lineHeight_ = ascender_ - pixelsOf(face->size->metrics.descender);
}

SkinFont::~SkinFont() {
    if (face_) FT_Done_Face(asFace(face_));
}

// Needs a loaded face, which both callers check first. A glyph that cannot be loaded counts as 0
// wide, matching draw(), which skips it without moving on.
int SkinFont::advance(char32_t c) const {
    if (FT_Load_Char(asFace(face_), c, FT_LOAD_DEFAULT) != 0) return 0;
    return pixelsOf(asFace(face_)->glyph->advance.x);
}

Size SkinFont::measure(std::string_view utf8) const {
    if (!face_) return {};
    int width = 0;
    for (char32_t c : decodeUtf8(utf8)) width += advance(c);
    return {width, lineHeight_};
}

void SkinFont::draw(Surface& surface, std::string_view utf8, Rect rect, unsigned format, Rgb colour) const {
    if (!face_) return;
    std::u32string text = decodeUtf8(utf8);
    std::vector<int> advances;
    int width = 0;
    for (char32_t c : text) width += advances.emplace_back(advance(c));
    if ((format & TextFormat::EndEllipsis) && width > rect.width()) {
        const std::u32string dots = U"...";
        int dotsWidth = 3 * advance(U'.');
        // Drops characters from the end until the rest and the dots fit: with a width of 100, a
        // rectangle of 80 and dots of 9, until at most 71 remain. If even the dots are too wide,
        // they stay alone and are clipped.
        while (!text.empty() && width + dotsWidth > rect.width()) {
            width -= advances.back();
            advances.pop_back();
            text.pop_back();
        }
        text += dots;
        width += dotsWidth;
    }
    int x = (format & TextFormat::Centre) ? rect.left + (rect.width() - width) / 2 : rect.left;
    int top = ((format & TextFormat::VerticalCentre) && (format & TextFormat::SingleLine))
                  ? rect.top + (rect.height() - lineHeight_) / 2
                  : rect.top;
    int baseline = top + ascender_;
    FT_Face face = asFace(face_);
    for (char32_t c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Monochrome bitmaps pack eight pixels to a byte, leftmost in the highest bit;
                // others are read as one coverage byte per pixel.
                uint8_t coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                       ? ((line[col / 8] >> (7 - col % 8)) & 1 ? 255 : 0)
                                       : line[col];
                surface.blendPixel(x + glyph->bitmap_left + static_cast<int>(col),
                                   baseline - glyph->bitmap_top + static_cast<int>(row), colour, coverage, rect);
            }
        }
        x += pixelsOf(glyph->advance.x);
    }
}

}  // namespace QelCloudClient
