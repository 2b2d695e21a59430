#pragma once
// The skin of the main window: its images, fonts and elements, how they
// are painted, and the hover and click rules of its two title buttons, its
// drag zone and its autorun box.
//
// Layout (client pixels): background image 149 (507 x 357, title band
// RGB(12, 125, 209) in rows 0 to 36); title text at (16, 0) in 11 points,
// white; minimise button 152/135 at (434, 8); close button 150/151 at
// (469, 7); autorun box 145 (on) / 146 (off) at (336, 295) with its label
// at (356, 298) in 9 points, RGB(115, 115, 115); drag zone x < 390, y < 36.
//
//   SkinPanel panel(autorun);
//   panel.autorunFlag = autorun.IsAutorunEnabled();
//   panel.LoadSkinImages(); panel.CreateSkinFonts(engine, fontFile);
//   panel.CreateTitleButtons(); panel.CreateAutorunBox();
//   panel.BuildTextElements(); panel.PaintElements(offScreen);
//   panel.TrackButtonHover(windowPixels, {480, 15});   // mouse move
//   panel.HandlePanelClick(window, {340, 300});        // left button down
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "AutorunEntry.h"
#include "SkinElement.h"
#include "SkinFont.h"
#include "Surface.h"

namespace QelCloudClient {

namespace SkinImage {
constexpr int Background = 149;
constexpr int Close = 150;
constexpr int CloseHover = 151;
constexpr int Minimise = 152;
constexpr int MinimiseHover = 135;
constexpr int AutorunOn = 145;
constexpr int AutorunOff = 146;
}  // namespace SkinImage

// What a click asks of the window the panel belongs to.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual void hideWindow() = 0;
    // A press on the title band: the window follows the mouse from here.
    virtual void beginCaptionDrag(Point at) = 0;
};

class SkinPanel {
public:
    static constexpr Rgb TitleBand{12, 125, 209};
    static constexpr Point ClosePosition{469, 7};
    static constexpr Point MinimisePosition{434, 8};
    static constexpr Point AutorunBoxPosition{336, 295};
    static constexpr int DragZoneRight = 390;
    static constexpr int DragZoneBottom = 36;
    static constexpr const char* TitleText = "沃朗Qel网络直连工具客户端";
    static constexpr const char* AutorunLabel = "允许程序开机自动运行";

    explicit SkinPanel(const AutorunEntry& autorun);

    // True when the autostart entry was on when last read.
    bool autorunFlag = false;

    void LoadSkinImages();
    void CreateSkinFonts(FontEngine& engine, const std::filesystem::path& fontFile);
    void CreateTitleButtons();
    void CreateAutorunBox();
    void BuildTextElements();
    void PaintElements(Surface& surface) const;
    void DrawTextElement(Surface& surface, const SkinElement& element) const;
    void DrawImageElement(Surface& surface, const SkinElement& element) const;
    // A mouse move at the point: at most one button changes, drawn straight
    // onto the window's pixels.
    void TrackButtonHover(Surface& window, Point point);
    // A left-button press at the point: drag, autorun switch or hide.
    void HandlePanelClick(PanelWindow& window, Point point);
    // Frees fonts, image pixels and elements (the window is going away).
    void ReleaseResources();

    const Surface& image(int id) const;
    const SkinElement* closeElement() const { return close_.get(); }
    const SkinElement* minimiseElement() const { return minimise_.get(); }
    const SkinElement* autorunBox() const { return autorunBox_.get(); }
    const std::vector<std::unique_ptr<SkinElement>>& textElements() const { return texts_; }
    bool closeHovered() const { return closeHovered_; }
    bool minimiseHovered() const { return minimiseHovered_; }

private:
    std::unique_ptr<SkinElement> imageElement(int imageId, Point at) const;
    void switchElement(std::unique_ptr<SkinElement>& element, Surface& window, int imageId, Point at);

    const AutorunEntry& autorun_;
    std::map<int, Surface> images_;
    std::unique_ptr<SkinFont> smallFont_;
    std::unique_ptr<SkinFont> largeFont_;
    std::vector<std::unique_ptr<SkinElement>> texts_;
    std::unique_ptr<SkinElement> autorunBox_;
    std::unique_ptr<SkinElement> close_;
    std::unique_ptr<SkinElement> minimise_;
    bool closeHovered_ = false;
    bool minimiseHovered_ = false;
};

}  // namespace QelCloudClient
