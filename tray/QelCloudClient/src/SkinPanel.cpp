/*
 * Builds the window's skin from built-in pictures and a font file, paints it, and answers mouse
 * moves and clicks. Elements refer to pictures and fonts by plain pointers into the panel, and
 * take their rectangles from picture sizes and text measurements. So images and fonts must be
 * loaded before the elements are created, and text elements rebuilt whenever the fonts are
 * replaced. Painting goes from background to texts to image elements, while hover changes are
 * drawn directly onto the window's pixels.
 */
#include "SkinPanel.h"

#include "PngCodec.h"
#include "ProgramResources.h"

namespace QelCloudClient {

namespace {

constexpr int SkinImageIds[] = {SkinImage::Background, SkinImage::Close,         SkinImage::CloseHover,
                                SkinImage::Minimise,   SkinImage::MinimiseHover, SkinImage::AutorunOn,
                                SkinImage::AutorunOff};
constexpr Rgb TitleColour{255, 255, 255};
constexpr Rgb LabelColour{115, 115, 115};

bool inside(const std::unique_ptr<SkinElement>& element, Point point) {
    return element && element->rect.contains(point);
}

}  // namespace

// Keeps a reference to the autostart entry, which must outlive the panel. One slot per picture is
// made here; loading fills these slots in place, so their addresses stay the same for the elements
// that point to them.
SkinPanel::SkinPanel(const AutorunEntry& autorun) : autorun_(autorun) {
    for (int id : SkinImageIds) images_[id];
}

const Surface& SkinPanel::image(int id) const {
    // Static, so that the reference returned for an unknown id stays valid.
    static const Surface none;
    auto found = images_.find(id);
    return found == images_.end() ? none : found->second;
}

void SkinPanel::LoadSkinImages() {
    for (auto& [id, slot] : images_) {
        auto bytes = findProgramResource("PNGT", id);
        if (!bytes.empty()) slot = decodePng(bytes);
    }
}

// The fonts use the engine's library, so the engine must live until they are released. Sizes are
// in tenths of a point.
void SkinPanel::CreateSkinFonts(FontEngine& engine, const std::filesystem::path& fontFile) {
    smallFont_ = std::make_unique<SkinFont>(engine, fontFile, 90);
    largeFont_ = std::make_unique<SkinFont>(engine, fontFile, 110);
}

std::unique_ptr<SkinElement> SkinPanel::imageElement(int imageId, Point at) const {
    auto element = std::make_unique<SkinElement>();
    const Surface& picture = image(imageId);
    element->image = &picture;
    // The rectangle is both the place of drawing and the area that reacts to the mouse.
    element->rect = {at.x, at.y, at.x + picture.width(), at.y + picture.height()};
    element->visible = true;
    return element;
}

void SkinPanel::CreateTitleButtons() {
    minimise_ = imageElement(SkinImage::Minimise, MinimisePosition);
    close_ = imageElement(SkinImage::Close, ClosePosition);
}

void SkinPanel::CreateAutorunBox() {
    autorunBox_ = imageElement(autorunFlag ? SkinImage::AutorunOn : SkinImage::AutorunOff, AutorunBoxPosition);
}

void SkinPanel::BuildTextElements() {
    texts_.clear();
    auto text = [](std::string value, const SkinFont* font, Rgb colour) {
        auto element = std::make_unique<SkinElement>();
        element->text = std::move(value);
        element->font = font;
        element->colour = colour;
        element->visible = true;
        element->format = TextFormat::Element;
        return element;
    };
    // Without a font the size is zero, so the elements can still be built; DrawTextElement then
    // skips them.
    auto measured = [](const SkinFont* font, const char* value) { return font ? font->measure(value) : Size{}; };

    Size titleSize = measured(largeFont_.get(), TitleText);
    auto title = text(TitleText, largeFont_.get(), TitleColour);
    title->rect = {16, 0, 16 + titleSize.width, 36};
    texts_.push_back(std::move(title));

    Size labelSize = measured(smallFont_.get(), AutorunLabel);
    auto label = text(AutorunLabel, smallFont_.get(), LabelColour);
    // The rectangle is 10 pixels wider than the text, which is centred in it, so the label's first
    // character starts at x = 361.
    label->rect = {356, 298, 366 + labelSize.width, 298 + labelSize.height};
    texts_.push_back(std::move(label));
}

void SkinPanel::PaintElements(Surface& surface) const {
    const Surface& background = image(SkinImage::Background);
    if (background.isValid()) surface.copyOpaque(background, 0, 0);
    for (const auto& text : texts_) DrawTextElement(surface, *text);
    for (const auto* element : {autorunBox_.get(), close_.get(), minimise_.get()})
        if (element) DrawImageElement(surface, *element);
}

void SkinPanel::DrawTextElement(Surface& surface, const SkinElement& element) const {
    if (!element.visible || !element.font) return;
    element.font->draw(surface, element.text, element.rect, element.format, element.colour);
}

void SkinPanel::DrawImageElement(Surface& surface, const SkinElement& element) const {
    if (!element.visible || !element.image || !element.image->isValid()) return;
    surface.blend(*element.image, element.rect.left, element.rect.top);
}

void SkinPanel::switchElement(std::unique_ptr<SkinElement>& element, Surface& window, int imageId, Point at) {
    element = imageElement(imageId, at);
    // The band colour wipes the old picture first; otherwise it could show through transparent
    // parts of the new one, which is blended.
    window.fill(element->rect, TitleBand);
    DrawImageElement(window, *element);
}

// Redraws only when a hover state changes, not on every move. One branch runs per call: going
// straight from the close button to the minimise button, the first move restores close and the
// next one highlights minimise.
void SkinPanel::TrackButtonHover(Surface& window, Point point) {
    if (inside(close_, point)) {
        if (closeHovered_) return;
        closeHovered_ = true;
        switchElement(close_, window, SkinImage::CloseHover, ClosePosition);
    } else if (closeHovered_) {
        closeHovered_ = false;
        switchElement(close_, window, SkinImage::Close, ClosePosition);
    } else if (inside(minimise_, point)) {
        if (minimiseHovered_) return;
        minimiseHovered_ = true;
        switchElement(minimise_, window, SkinImage::MinimiseHover, MinimisePosition);
    } else if (minimiseHovered_) {
        minimiseHovered_ = false;
        switchElement(minimise_, window, SkinImage::Minimise, MinimisePosition);
    }
}

void SkinPanel::HandlePanelClick(PanelWindow& window, Point point) {
    // The drag zone is tested first and ends left of both buttons, at x = 390 against 434 and 469,
    // so it takes no clicks from them.
    if (point.x < DragZoneRight && point.y < DragZoneBottom) {
        window.beginCaptionDrag(point);
    } else if (inside(autorunBox_, point)) {
        if (autorun_.IsAutorunEnabled()) autorun_.DisableAutorun();
        else autorun_.EnableAutorun();
        // The entry is read again instead of flipping the flag, so the box shows the actual state
        // even if the switch failed. The new element is not painted here; that is left to the
        // caller.
        autorunFlag = autorun_.IsAutorunEnabled();
        CreateAutorunBox();
    } else if (inside(close_, point) || inside(minimise_, point)) {
        window.hideWindow();
    }
}

void SkinPanel::ReleaseResources() {
    smallFont_.reset();
    largeFont_.reset();
    // Only the pixels are freed; the slots stay in the map, so LoadSkinImages can fill them again.
    for (auto& [id, picture] : images_) picture.release();
    autorunBox_.reset();
    close_.reset();
    minimise_.reset();
    texts_.clear();
}

}  // namespace QelCloudClient
