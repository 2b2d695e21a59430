// The window as the running program draws it, compared with the reference
// pictures in tests/reference: pixel for pixel, except inside the two
// texts, whose glyphs depend on the font's version. Set
// UPDATE_REFERENCE_PICTURES=1 to write new references after a deliberate
// change of the artwork or the layout (and look at them before committing).
#include <gtest/gtest.h>

#include "PngCodec.h"
#include "TrayProgram.h"

using namespace QelCloudClient;
using namespace QelCloudClient::tests;

namespace {

const Rect titleText{16, 0, 430, 36};
const Rect labelText{356, 296, 507, 330};

// Pixels outside the two texts that differ, with the first one described.
std::string differences(const Surface& picture, const Surface& reference) {
    if (picture.width() != reference.width() || picture.height() != reference.height())
        return "size " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ", expected " +
               std::to_string(reference.width()) + "x" + std::to_string(reference.height());
    int count = 0;
    std::string first;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (titleText.contains({x, y}) || labelText.contains({x, y})) continue;
            if (std::equal(picture.at(x, y), picture.at(x, y) + 4, reference.at(x, y))) continue;
            if (count++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return count ? std::to_string(count) + " pixels differ;" + first : "";
}

// Some pixel inside the area differs from the colour behind the text.
bool hasText(const Surface& picture, Rect area, Rgb behind) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint8_t* p = picture.at(x, y);
            if (p[0] != behind.r || p[1] != behind.g || p[2] != behind.b) return true;
        }
    return false;
}

}  // namespace

TEST(TrayProgramWindow, DrawsTheSkinAsTheReferencePictures) {
    TrayProgram tray;
    pid_t pid = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));

    struct Step {
        const char* reference;
        std::vector<std::string> words;
        const char* answer;
    };
    const Step steps[] = {
        {"window-start.png", {}, ""},
        {"window-close-hover.png", {"move", "480", "15"}, "鼠标停在关闭按钮上\n"},
        {"window-autorun-on.png", {"click", "340", "300"}, "已点击\n"},
    };
    bool update = std::getenv("UPDATE_REFERENCE_PICTURES") != nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.reference);
        if (!step.words.empty()) {
            EXPECT_EQ(tray.command(step.words).out, step.answer);
        }
        fs::path rendered = tray.folder / step.reference;
        auto answer = tray.command({"render", rendered.string()});
        ASSERT_EQ(answer.exitCode, 0) << answer.err;
        fs::path reference = fs::path(REFERENCE_PICTURES) / step.reference;
        if (update) fs::copy_file(rendered, reference, fs::copy_options::overwrite_existing);
        Surface picture = readPngFile(rendered);
        EXPECT_EQ(differences(picture, readPngFile(reference)), "");
        if (fs::exists(QELCLOUDCLIENT_FONT_FILE)) {
            EXPECT_TRUE(hasText(picture, titleText, {12, 125, 209}));
            EXPECT_TRUE(hasText(picture, labelText, {237, 238, 239}));
        }
    }

    auto status = tray.status();
    EXPECT_EQ(status["autorun"], "on");
    EXPECT_EQ(status["window"], "shown") << "started in its own folder, it stays visible";
    EXPECT_EQ(status["size"], "507 357");
    EXPECT_EQ(status["title"], "沃朗Qel网络直连工具客户端");
    EXPECT_NE(readFile(tray.autostartEntry()).find("\nExec=\"" + tray.program().string() + "\"\n"), std::string::npos);

    // The About box, drawn the same way.
    fs::path about = tray.folder / "about.png";
    auto answer = tray.command({"about", about.string()});
    EXPECT_EQ(answer.out.substr(0, answer.out.find('\n')), "关于 QelCloudClient");
    Surface box = readPngFile(about);
    EXPECT_EQ(box.width(), 255);
    EXPECT_EQ(box.height(), 93);

    tray.command({"exit"});
    EXPECT_TRUE(tray.waitForEnd(pid));
}
