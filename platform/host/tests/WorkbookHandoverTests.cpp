// Handing a workbook to the user: a free name in the workbook folder, the
// file whole, the configured spreadsheet program given its path, the path
// told in a notice.
#include <gtest/gtest.h>

#include <fstream>

#include "host/WorkbookHandover.h"
#include "system/ProgramLauncher.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/FileArrival.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Session.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace {

// Gives each test its own export folder and a workbook with one cell of text.
class WorkbookHandover : public ::testing::Test {
protected:
    // The members exist before this body runs, so the folder path is known here. The "books"
    // folder is only named and not created: handing over a workbook must make it.
    WorkbookHandover() {
        sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder",
                                               (folder_.path() / "books").string());
        book_.addSheet().setText(1, 1, "零售资料");
    }
    sys::TemporarySettings settings_;
    testsupport::TemporaryDirectory folder_;
    workbook::Workbook book_;
};

TEST_F(WorkbookHandover, EachWorkbookGetsAFreeNameAndItsPathIsToldUnderPrompt) {
    // The steps are met in order: the first notice must have the title and the plain name, the
    // second the name with (2). A missing notice leaves steps over, which finished() reveals.
    ui::Session session(R"(
        expect title 提示
        expect dialog-contains 零售资料.xlsx
        answer OK
        expect dialog-contains 零售资料(2).xlsx
        answer OK
    )");
    auto first = host::handOverWorkbook(book_, "零售资料");
    auto second = host::handOverWorkbook(book_, "零售资料");
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(first, folder_.path() / "books" / "零售资料.xlsx");
    EXPECT_EQ(second, folder_.path() / "books" / "零售资料(2).xlsx");
    // Reads the second file back, so a free name with an empty or broken file behind it would
    // fail.
    EXPECT_EQ(workbook::readFirstSheet(second).sheet(0).text(1, 1), "零售资料");
}

TEST_F(WorkbookHandover, TheConfiguredSpreadsheetProgramOpensTheFile) {
    auto told = folder_.path() / "opened.txt";
    // A shell stands in for the spreadsheet program. The file's path is added after the script and
    // so becomes its $0, which printf writes to opened.txt.
    sys::ProgramLauncher::configure(host::kSpreadsheetProgram,
                                    "/bin/sh -c \"printf %s \\\"$0\\\" > " + told.string() + "\"");
    ui::Session session(R"(
        answer OK
    )");
    // Set up before the handover, because the program runs on its own and the file can turn up at
    // any time after it is started.
    testsupport::FileArrival opened(told);
    auto file = host::handOverWorkbook(book_, "模板");
    ASSERT_TRUE(opened.wait()) << "the program was not started with the file";
    std::ifstream in(told);
    std::string path;
    std::getline(in, path);
    EXPECT_EQ(path, file.string());
}

TEST_F(WorkbookHandover, AFolderThatCannotBeMadeIsAnErrorAndNoNotice) {
    // An ordinary file takes the place of a folder in the path, so "blocked/books" can't be
    // created.
    std::ofstream(folder_.path() / "blocked") << "a file";
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder",
                                           (folder_.path() / "blocked" / "books").string());
    // An empty script: no dialog is expected, as the user must not be told of a file that doesn't
    // exist.
    ui::Session session("");
    EXPECT_THROW(host::handOverWorkbook(book_, "x"), workbook::WorkbookError);
    EXPECT_TRUE(session.dialogs().empty());
}

}  // namespace
