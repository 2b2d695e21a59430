/*
 * Paints the dialog back to front into a new in-memory surface and returns it, so each later fill,
 * blend or text lies over what came before.
 */
#include "AboutBox.h"

#include "PngCodec.h"
#include "ProgramResources.h"
#include "TrayIcon.h"

namespace QelCloudClient {

Surface AboutBox::render(FontEngine& engine, const std::filesystem::path& fontFile) {
    constexpr Rgb face{240, 240, 240};
    constexpr Rgb border{173, 173, 173};
    constexpr Rgb text{0, 0, 0};
    constexpr unsigned leftAligned = TextFormat::VerticalCentre | TextFormat::SingleLine;

    Surface box(ClientSize.width, ClientSize.height);
    box.fill({0, 0, ClientSize.width, ClientSize.height}, face);
    Surface icon = decodePng(findProgramResource("ICON", TrayIconId::Connected));
    // An icon that can't be decoded is left out and the rest is still drawn.
    if (icon.isValid()) box.blend(icon, 16, 16);

    SkinFont font(engine, fontFile, 90);
    font.draw(box, NameLine, {60, 16, 176, 32}, leftAligned, text);
    font.draw(box, CopyrightLine, {60, 36, 176, 52}, leftAligned, text);

    Rect button{184, 14, 240, 37};
    box.fill(button, border);
    // Refilling one pixel inside the border colour leaves a one-pixel frame: 184,14,240,37 shrinks
    // to 185,15,239,36.
    box.fill({button.left + 1, button.top + 1, button.right - 1, button.bottom - 1}, face);
    font.draw(box, OkText, button, TextFormat::Default, text);
    return box;
}

}  // namespace QelCloudClient
