#pragma once
// Text metrics of the headless screen, simple enough that sizes and
// placements computed from them can be checked by hand: a font of S points
// is round(S * 4 / 3) pixels high (9 pt: 12); a single-byte character is
// half that wide (rounded up), a double-byte (Chinese) character as wide as
// two. A line of text is one font height high.
#include <functional>
#include <string>
#include <string_view>

#include "ui/StdFont.h"

namespace ui {

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The font's height in pixels (nullptr: the default 9 pt font).
int fontPixelHeight(const StdFont* font);
// The size of one line of text in the font (TextWidth, TextHeight).
TextExtent textExtent(const StdFont* font, std::string_view utf8);

// A caption as it is drawn: the access-key marks ("&") taken out, "&&"
// drawn as "&".
std::string withoutAccessKeys(std::string_view caption);
// The access key a caption marks ("查询(&S)": 'S'), a letter in upper case
// or a digit; 0 when it marks none ("&&" is no mark).
char32_t accessKeyOf(std::string_view caption);

// The width of one line of text as the front end that draws the windows
// measures it with the font it draws (in pixels), and the font's size in
// pixels as its height; textExtent while no front end measures. Layouts and
// the layout check measure captions with it, so that what they fit is what
// a person sees. A front end sets its measure while it draws and clears it
// (an empty function) before it goes.
using TextMeasure = std::function<TextExtent(const StdFont& font, std::string_view utf8)>;
void setDrawingTextMeasure(TextMeasure measure);
TextExtent drawingTextExtent(const StdFont* font, std::string_view utf8);

}  // namespace ui
