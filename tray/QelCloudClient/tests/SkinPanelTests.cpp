/*
 * Drives the skin panel with mouse positions on an in-memory 507 by 357 surface and checks hover
 * state, window calls and the autorun setting. The fixture prepares a painted panel over an
 * autorun entry in a temporary folder, and a recording host stands in for the real window. Moves
 * go through TrackButtonHover, which also redraws the surface; clicks go through HandlePanelClick,
 * which calls the host or switches autorun. One test builds its panel without loading pictures, to
 * show that nothing then reacts.
 */
#include <gtest/gtest.h>

#include "SkinPanel.h"
#include "TemporaryFolder.h"

using namespace QelCloudClient;

namespace {

class RecordingWindow : public PanelWindow {
public:
    int hides = 0;
    std::vector<Point> drags;
    void hideWindow() override { ++hides; }
    void beginCaptionDrag(Point at) override { drags.push_back(at); }
};

class SkinPanelTest : public ::testing::Test {
protected:
    SkinPanelTest()
        : autorun(folder / "autostart/TessaryCSClient.desktop", "/opt/qel/QelCloudClient"), panel(autorun) {}

    // Pictures come first: buttons created without them never react, as the last test shows.
    // Painting comes last, so hover redraws start from a finished window.
    void SetUp() override {
        panel.LoadSkinImages();
        panel.CreateTitleButtons();
        panel.CreateAutorunBox();
        window = Surface(507, 357);
        panel.PaintElements(window);
    }

    // If both flags were ever set, this would report "close" and hide the other.
    std::string hover() const { return panel.closeHovered() ? "close" : panel.minimiseHovered() ? "minimise" : "none"; }
    const uint8_t* closeCentre() const { return window.at(469 + 12, 7 + 12); }

    // Order matters: autorun's path is built from folder and panel takes autorun, so each must be
    // declared after what it uses. The folder is also destroyed last.
    tests::TemporaryFolder folder;
    AutorunEntry autorun;
    SkinPanel panel;
    RecordingWindow host;
    Surface window;
};

TEST_F(SkinPanelTest, HoverAndClickRulesFollowTheMouse) {
    // Steps share one panel and host, so a row depends on those before it. hides and drags are
    // running totals: the drag at x 389 keeps drags at 1 in every later row.
    struct Step {
        const char* what;
        char action;  // 'm' move, 'c' click
        Point at;
        const char* hover;
        int hides;
        size_t drags;
        bool autorun;
    };
    const Step steps[] = {
        {"left of the close button", 'm', {468, 7}, "none", 0, 0, false},
        {"close button's top-left pixel", 'm', {469, 7}, "close", 0, 0, false},
        {"close button's last pixel", 'm', {492, 30}, "close", 0, 0, false},
        {"right of the close button restores it", 'm', {493, 30}, "none", 0, 0, false},
        {"back on the close button", 'm', {480, 30}, "close", 0, 0, false},
        {"below the close button", 'm', {480, 31}, "none", 0, 0, false},
        {"close button again", 'm', {480, 15}, "close", 0, 0, false},
        {"straight onto minimise: only close is restored", 'm', {440, 15}, "none", 0, 0, false},
        {"the next move over minimise", 'm', {441, 15}, "minimise", 0, 0, false},
        {"minimise button's last pixel", 'm', {457, 31}, "minimise", 0, 0, false},
        {"right of the minimise button", 'm', {458, 20}, "none", 0, 0, false},
        {"title band at x 389 drags", 'c', {389, 35}, "none", 0, 1, false},
        {"title band at x 390 does not", 'c', {390, 35}, "none", 0, 1, false},
        {"y 36 is below the drag zone", 'c', {200, 36}, "none", 0, 1, false},
        {"autorun box's top-left pixel switches it on", 'c', {336, 295}, "none", 0, 1, true},
        {"its last pixel switches it off", 'c', {352, 311}, "none", 0, 1, false},
        {"right of the box", 'c', {353, 300}, "none", 0, 1, false},
        {"close hides the window", 'c', {469, 7}, "none", 1, 1, false},
        {"minimise hides it too", 'c', {457, 31}, "none", 2, 1, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action == 'm') panel.TrackButtonHover(window, step.at);
        else panel.HandlePanelClick(host, step.at);
        EXPECT_EQ(hover(), step.hover);
        EXPECT_EQ(host.hides, step.hides);
        EXPECT_EQ(host.drags.size(), step.drags);
        EXPECT_EQ(autorun.IsAutorunEnabled(), step.autorun);
        EXPECT_EQ(panel.autorunFlag, step.autorun);
        // Compares addresses: the box must point at the panel's own picture, not at an equal copy.
        EXPECT_EQ(panel.autorunBox()->image, &panel.image(step.autorun ? SkinImage::AutorunOn : SkinImage::AutorunOff));
    }
    EXPECT_EQ(host.drags.front(), (Point{389, 35}));
}

TEST_F(SkinPanelTest, HoverRedrawsOnlyTheButtonOnTheWindow) {
    Surface before = window;
    panel.TrackButtonHover(window, {480, 15});
    EXPECT_EQ(std::vector<uint8_t>(closeCentre(), closeCentre() + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
    // (300, 200) lies on neither button, so this move only restores the close button.
    panel.TrackButtonHover(window, {300, 200});
    // Back to the faded cross over the title band, as painted at first.
    EXPECT_EQ(window.pixels(), before.pixels());
}

TEST(SkinPanel, ButtonsWithoutTheirPicturesNeverReact) {
    tests::TemporaryFolder folder;
    AutorunEntry autorun(folder / "TessaryCSClient.desktop", "/opt/qel/QelCloudClient");
    SkinPanel panel(autorun);
    panel.CreateTitleButtons();
    panel.CreateAutorunBox();
    RecordingWindow host;
    Surface window(507, 357);
    // The top-left pixels of close, minimise and the autorun box; with pictures loaded, clicking
    // the first hides the window and the last switches autorun on.
    for (Point at : {Point{469, 7}, Point{434, 8}, Point{336, 295}}) {
        panel.TrackButtonHover(window, at);
        panel.HandlePanelClick(host, at);
    }
    EXPECT_FALSE(panel.closeHovered());
    EXPECT_FALSE(panel.minimiseHovered());
    EXPECT_EQ(host.hides, 0);
    EXPECT_FALSE(autorun.IsAutorunEnabled());
}

}  // namespace
