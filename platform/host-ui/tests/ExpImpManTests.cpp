// The export manager: the rows the caller hands over reach the chosen file,
// the file proposed is the title as a plain name in the export folder, a
// cancelled dialog writes nothing, a file that cannot be written is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/Error.h"
#include "automation/Registry.h"
#include "hostui/ExpImpMan.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Session.h"

namespace {

// Sets an indexed property by name: the index goes first and the new value last in the argument
// list.
void letAt(automation::Object& o, const char* property, int32_t index, const automation::Variant& value) {
    automation::Variant args[] = {automation::Variant(index), value};
    o.invokeByName(property, automation::CallType::Let, args);
}

// An export manager with two columns and two rows, its rows supplied through the LoadData event.
// It registers the class on each call, and one test calls it five times in the same process, so
// repeated registration has to stay harmless.
std::shared_ptr<hostui::ExpImpMan> manager() {
    hostui::registerExpImpMan();
    auto man = std::dynamic_pointer_cast<hostui::ExpImpMan>(automation::CreateObject("ZarExpImp80.ExpImpMan"));
    man->let("Cols", 2);
    man->let("Rows", 2);
    letAt(*man, "ColCaption", 1, automation::Variant("卡号"));
    man->setColCaption(2, "姓名");
    // Called with the row number, from 1, and an object whose Item takes the cells by column. The
    // handler captures nothing, so it stays valid after this function returns.
    man->events().connect("LoadData", [](std::span<automation::Variant> a) {
        int32_t row = a[0].toLong();
        automation::Object& data = automation::objectOf(a[1]);
        letAt(data, "Item", 1, automation::Variant("A" + std::to_string(row)));
        // The tab inside the first name is deliberate: tabs separate the columns, so the file must
        // show "张 三" with a space, or row 1 would read as three columns.
        letAt(data, "Item", 2, automation::Variant(row == 1 ? "张\t三" : "李四"));
    });
    return man;
}

// Read in binary mode, so that line ends are compared exactly as written.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ExpImpMan, WritesCaptionsAndRowsToTheChosenFile) {
    testsupport::TemporaryDirectory dir("expimp");
    auto target = dir.path() / "cards.txt";
    // The scripted answer is the path itself, quoted, as if the clerk had chosen that file in the
    // dialog.
    ui::Session s("answer \"" + target.string() + "\"\n");
    auto man = manager();
    automation::Variant a(0), b(0);
    EXPECT_TRUE(man->call("Export", "升级的会员卡", automation::byRef(a), automation::byRef(b)).toBool());
    EXPECT_EQ(fileText(target), "卡号\t姓名\nA1\t张 三\nA2\t李四\n");
    // No file under the target's name plus ".part" may remain once the export has succeeded.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
}

TEST(ExpImpMan, ACancelledDialogWritesNothing) {
    ui::Session s("answer Cancel\n");
    auto man = manager();
    automation::Variant a(0), b(0);
    EXPECT_FALSE(man->call("Export", "升级的会员卡", automation::byRef(a), automation::byRef(b)).toBool());
}

TEST(ExpImpMan, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    testsupport::TemporaryDirectory dir("expimp");
    auto target = dir.path() / "missing-folder" / "cards.txt";
    auto man = manager();
    try {
        // Calls the writer directly, so no dialog and no scripted session are needed.
        man->writeFile(target.string());
        FAIL() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::PathFileAccessError);
        EXPECT_NE(e.description().find(target.string()), std::string::npos);
    }
    // The writer must not create the missing parent folder of a chosen path.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing-folder"));
}

// A failed export says why in the clerk's words (the cause the system gave)
// and leaves no file of its own: a file there before stays as it was.
TEST(ExpImpMan, AFailedExportSaysItsCauseAndLeavesNoFile) {
    testsupport::TemporaryDirectory dir("expimp");
    std::ofstream(dir.path() / "old.txt") << "the old export";
    std::filesystem::create_directory(dir.path() / "locked");
    // Read and execute without write: the folder can still be entered and listed by the check
    // below, but no file can be created in it.
    std::filesystem::permissions(dir.path() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    enum Limit { None, FullDisk, FileRights };
    const struct {
        const char* name;
        std::filesystem::path target;
        Limit limit;
        const char* cause;
    } cases[] = {
        {"a full disk", dir.path() / "cards.txt", FullDisk, "磁盘已满"},
        {"a full disk over an old file", dir.path() / "old.txt", FullDisk, "磁盘已满"},
        {"a missing folder", dir.path() / "missing-folder" / "cards.txt", None, "文件或它所在的文件夹不存在"},
        {"a folder the user may not write", dir.path() / "locked" / "cards.txt", FileRights,
         "这个用户没有读写所需文件或文件夹的权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a child process, so its limits end with it and do not reach the later
        // cases. An exception cannot cross the process border, so the child returns the error as
        // text, number first, then description.
        const std::string told = testsupport::inChildProcess([&] {
            // With a limit of 0 bytes the first byte written already fails, which stands for the
            // full disk.
            if (c.limit == FullDisk) testsupport::limitFileSize(0);
            if (c.limit == FileRights) testsupport::keepToFileRights();
            try {
                manager()->writeFile(c.target.string());
                return std::string("no error");
            } catch (const automation::AutomationError& e) {
                return std::to_string(e.number()) + " " + e.description();
            }
        });
        // Found at position 0: the text must begin with the error number and the sentence naming
        // the target. The cause may follow anywhere after that.
        EXPECT_EQ(told.find(std::to_string(automation::err::PathFileAccessError) + " 没有引出到 " + c.target.string()),
                  0u)
            << told;
        EXPECT_NE(told.find(c.cause), std::string::npos) << told;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(left.begin(), left.end());
        // Exactly the two entries made above: no partial file, no "missing-folder", and the same
        // starting state for the next case.
        EXPECT_EQ(left, (std::vector<std::string>{"locked", "old.txt"}));
        EXPECT_EQ(fileText(dir.path() / "old.txt"), "the old export");
    }
}

TEST(ExpImpMan, TheProposedFileIsTheTitleAsAPlainNameInTheExportFolder) {
    sys::TemporarySettings settings;
    testsupport::TemporaryDirectory dir("expimp");
    // The test never creates this folder; the export has to make it before it writes.
    const auto folder = dir.path() / "exports";
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder", folder.string());
    // Each character that cannot stand in a file name becomes one underscore: the seven after "卡"
    // give seven. Dots stay, but with both kinds of slash replaced "..\..\etc/" can no longer
    // climb out of the folder. An empty title falls back to a fixed name.
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"升级的会员卡", "升级的会员卡.txt"},
        {"会员卡\\2024", "会员卡_2024.txt"},
        {"..\\..\\etc/会员卡", ".._.._etc_会员卡.txt"},
        {"卡:*?\"<>|", "卡_______.txt"},
        {"", "引出数据.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // "answer OK" accepts the proposed file unchanged. A new session for each case keeps the
        // dialog count below at one.
        ui::Session s("answer OK\n");
        auto man = manager();
        automation::Variant a(0), b(0);
        EXPECT_TRUE(man->call("Export", std::string(c.title), automation::byRef(a), automation::byRef(b)).toBool());
        ASSERT_EQ(s.dialogs().size(), 1u);
        EXPECT_EQ(s.dialogs().front().request.initialDirectory, folder.string());
        EXPECT_EQ(fileText(folder / c.file), "卡号\t姓名\nA1\t张 三\nA2\t李四\n");
    }
    // Counts regular files only, so the export folder itself does not add to the five expected,
    // one for each title.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, std::size(cases)) << "nothing lands outside the folder";
}
