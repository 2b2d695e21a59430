// "Excel.Application": workbooks built late-bound as the components build
// them, saved as .xlsx files in the export folder when shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostTestShop.h"
#include "automation/Error.h"
#include "automation/Object.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Session.h"

namespace {

using automation::ObjectPtr;
using automation::Variant;

// Points the export folder into a temporary directory, so each test sees only the workbooks it
// saved itself.
class Excel : public ::testing::Test {
protected:
    Excel() {
        hosttest::registerOnce();  // the saved-workbook notice needs the host's windows
        sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder",
                                               (folder_.path() / "exports").string());
    }
    std::vector<std::filesystem::path> saved() const {
        std::vector<std::filesystem::path> files;
        // The folder may not exist before the first save, and directory_iterator would throw on
        // it.
        if (!std::filesystem::exists(folder_.path() / "exports")) return files;
        for (const auto& e : std::filesystem::directory_iterator(folder_.path() / "exports")) files.push_back(e.path());
        return files;
    }
    sys::TemporarySettings settings_;
    testsupport::TemporaryDirectory folder_;
};

// Builds a workbook by name lookups alone, then follows it through being shown: nothing on disk
// before, one file after, and the same path in the notice and in FullName.
TEST_F(Excel, AWorkbookBuiltLateBoundIsSavedWhenShownAndItsPathTold) {
    ObjectPtr excel = automation::CreateObject("Excel.Application");
    EXPECT_EQ(excel->get("Version").toString(), "16.0");
    ObjectPtr book = excel->get("Workbooks").toObject()->call("Add").toObject();
    ObjectPtr sheets = book->get("Worksheets").toObject();
    ASSERT_EQ(sheets->get("Count").toLong(), 1);
    ObjectPtr sheet = sheets->get("Item", 1).toObject();
    sheet->get("Cells", 1, 1).toObject()->let("Value", Variant("库存不足列表"));
    sheet->get("Cells", 2, 2).toObject()->let("Value", Variant("P10"));
    ObjectPtr title = sheet->get("Range", sheet->get("Cells", 1, 1), sheet->get("Cells", 1, 3)).toObject();
    title->call("Merge");
    title->get("Font").toObject()->let("Bold", Variant(true));
    title->let("HorizontalAlignment", Variant(int32_t{3}));
    // The alignment set as 3 reads back as -4108, Excel's xlCenter, so the two forms are treated
    // as one.
    EXPECT_EQ(title->get("HorizontalAlignment").toLong(), -4108);
    ObjectPtr block = sheet->get("Range", Variant("A1:C2")).toObject();
    block->get("Borders").toObject()->let("LineStyle", Variant(int32_t{1}));
    block->let("NumberFormatLocal", Variant("@"));
    sheet->get("Columns").toObject()->call("AutoFit");
    EXPECT_EQ(sheet->get("Range", Variant("B2")).toObject()->get("Value").toString(), "P10");
    // Filling and formatting cells writes no file; only showing the application does.
    EXPECT_TRUE(saved().empty());

    // The script must be in place before Visible is set, since the notice appears during that call
    // and needs its answer.
    ui::Session session(R"(
        expect dialog-contains 工作簿已保存到
        answer OK
    )");
    excel->let("Visible", Variant(true));
    EXPECT_TRUE(session.finished());
    auto files = saved();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".xlsx");
    // rfind with position 0 tests for a prefix; the rest of the name is left open.
    EXPECT_EQ(files[0].filename().string().rfind("Book1-", 0), 0u);
    EXPECT_EQ(book->get("FullName").toString(), files[0].string());
    EXPECT_NE(session.dialogs().back().request.text.find(files[0].string()), std::string::npos);
    std::ifstream in(files[0], std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // An .xlsx file is a ZIP archive, which begins with the letters PK.
    EXPECT_EQ(std::string(magic, 2), "PK");
    // Shown again, nothing is saved twice.
    excel->let("Visible", Variant(true));
    EXPECT_EQ(saved().size(), 1u);
}

TEST_F(Excel, BadAddressesAndSheetsRaiseExcelErrors) {
    ObjectPtr excel = automation::CreateObject("Excel.Application");
    ObjectPtr book = excel->get("Workbooks").toObject()->call("Add").toObject();
    ObjectPtr sheets = book->get("Worksheets").toObject();
    ObjectPtr sheet = sheets->get("Item", 1).toObject();
    // Returns the number of the error raised, or 0 if none was, so a call that wrongly succeeds
    // fails the comparison.
    auto number = [](auto&& f) {
        try {
            f();
        } catch (const automation::AutomationError& e) {
            return e.number();
        }
        return 0;
    };
    // A malformed address, row 0 and a save into a missing folder give 1004, while a sheet that
    // does not exist, by index or by name, gives 9.
    EXPECT_EQ(number([&] { sheet->get("Range", Variant("1A")); }), 1004);
    EXPECT_EQ(number([&] { sheet->get("Cells", 0, 1); }), 1004);
    EXPECT_EQ(number([&] { sheets->get("Item", 2); }), 9);
    EXPECT_EQ(number([&] { sheets->get("Item", Variant("Sheet9")); }), 9);
    EXPECT_EQ(number([&] { book->call("SaveAs", Variant("/nonexistent-folder/x.xlsx")); }), 1004);
    // The failed calls leave the workbook usable: the sheet added after them is the second and is
    // named so.
    EXPECT_EQ(sheets->call("Add").toObject()->get("Name").toString(), "Sheet2");
}

}  // namespace
