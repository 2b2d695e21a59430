/*
 * Checks the autostart desktop entry from outside: what is written, how the program's path is
 * quoted, which contents count as on, and what the panel shows when writing fails. The tests that
 * touch the disk use a TemporaryFolder of their own and pass the entry's path in, so the user's
 * own autostart entry plays no part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AutorunEntry.h"
#include "SkinPanel.h"
#include "TemporaryFolder.h"

using namespace QelCloudClient;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so the searches in its text then fail.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(AutorunEntry, EnabledReadBackAndDisabled) {
    tests::TemporaryFolder folder;
    fs::path entry = folder / "config/autostart/TessaryCSClient.desktop";
    AutorunEntry autorun(entry, "/opt/qel cloud/QelCloudClient");
    EXPECT_FALSE(autorun.IsAutorunEnabled());

    // The test does not make config/autostart itself: enabling has to create the missing folders.
    autorun.EnableAutorun();
    EXPECT_TRUE(autorun.IsAutorunEnabled());
    std::string text = readAll(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    // The leading newline ties the key to the start of a line, so that a longer key ending in the
    // same letters does not match.
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/qel cloud/QelCloudClient\"\n"), std::string::npos) << text;
    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1);

    autorun.DisableAutorun();
    EXPECT_FALSE(autorun.IsAutorunEnabled());
    EXPECT_FALSE(fs::exists(entry));
    autorun.DisableAutorun();  // nothing to delete: silent
}

TEST(AutorunEntry, ExecValueQuotesThePathAsDesktopEntriesWant) {
    // A backslash in the path becomes two by the quoting and four by the string escapes. A percent
    // sign is doubled, as a single one starts a field code in Exec. A newline turns into a
    // backslash and an n, written once.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/qel/QelCloudClient", R"("/opt/qel/QelCloudClient")"},
        {"/opt/my app/QelCloudClient", R"("/opt/my app/QelCloudClient")"},
        // ", `, $ and \ take a backslash inside the quotes; the file's own
        // string escapes then double every backslash.
        {R"(/opt/a"b/QelCloudClient)", R"("/opt/a\\"b/QelCloudClient")"},
        {"/opt/$HOME`x`/QelCloudClient", R"("/opt/\\$HOME\\`x\\`/QelCloudClient")"},
        {R"(/opt/back\slash/QelCloudClient)", R"("/opt/back\\\\slash/QelCloudClient")"},
        {"/opt/100%/QelCloudClient", R"("/opt/100%%/QelCloudClient")"},
        {"/opt/new\nline/QelCloudClient", R"("/opt/new\nline/QelCloudClient")"},
    };
    for (const auto& [path, exec] : cases) EXPECT_EQ(AutorunEntry::execValue(path), exec) << path;
}

TEST(AutorunEntry, OnOnlyWithAnExecValueOfAtMost256Bytes) {
    tests::TemporaryFolder folder;
    fs::path entry = folder / "TessaryCSClient.desktop";
    AutorunEntry autorun(entry, "/opt/qel/QelCloudClient");
    // The first two cases hold the limit from both sides. Carriage returns and spaces around "="
    // are accepted, while an Exec in another group does not count.
    const std::pair<std::string, bool> cases[] = {
        {"[Desktop Entry]\nExec=" + std::string(256, 'x') + "\n", true},
        {"[Desktop Entry]\nExec=" + std::string(257, 'x') + "\n", false},
        {"[Desktop Entry]\r\nName=QelCloudClient\r\nExec = /opt/qel/QelCloudClient\r\n", true},
        {"[Desktop Entry]\nName=QelCloudClient\n", false},
        {"[Desktop Action Other]\nExec=/opt/qel/QelCloudClient\n", false},
    };
    for (const auto& [text, on] : cases) {
        // The temporary stream replaces the old contents and closes at the end of this statement,
        // so the text is on file before it is read.
        std::ofstream(entry) << text;
        EXPECT_EQ(autorun.IsAutorunEnabled(), on) << text;
    }
}

TEST(AutorunEntry, AnUnwritableFolderLeavesTheBoxOff) {
    tests::TemporaryFolder folder;
    // A file where the autostart folder should be: no entry can be written
    // there, whoever runs the test.
    std::ofstream(folder / "autostart") << "not a folder";
    AutorunEntry autorun(folder / "autostart/TessaryCSClient.desktop", "/opt/qel/QelCloudClient");
    SkinPanel panel(autorun);
    // The pictures and the box must exist before the click, which is judged by both.
    panel.LoadSkinImages();
    panel.CreateAutorunBox();

    struct NoWindow : PanelWindow {
        void hideWindow() override {}
        void beginCaptionDrag(Point) override {}
    } window;
    panel.HandlePanelClick(window, {340, 300});
    EXPECT_FALSE(panel.autorunFlag);
    // Compares addresses: the box points at the panel's own picture, not at a copy.
    EXPECT_EQ(panel.autorunBox()->image, &panel.image(SkinImage::AutorunOff));
}
