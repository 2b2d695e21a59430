// Workbooks written as .xlsx files: what the model keeps and what saving
// refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TemporaryDirectory.h"
#include "workbook/Workbook.h"

namespace {

std::string head(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
}

TEST(Workbook, SheetsCellsStylesAndWidthsAreKeptAndSaved) {
    workbook::Workbook book;
    auto& sheet = book.addSheet();
    EXPECT_EQ(sheet.name(), "Sheet1");
    sheet.setText(1, 1, "库存不足列表");
    sheet.style(1, 1).bold = true;
    sheet.style(1, 1).fontSize = 20;
    sheet.merge(1, 1, 1, 3);
    sheet.setText(2, 1, "仓库");
    sheet.setText(2, 2, "货品编码");
    sheet.setText(3, 2, "P10");
    sheet.style(3, 2).textFormat = true;
    sheet.autoFitColumn(2);
    sheet.autoFitColumn(1);
    EXPECT_EQ(sheet.columnWidth(2), 9);  // four wide characters and a margin
    EXPECT_EQ(sheet.columnWidth(1), 5);  // the merged title does not widen its column
    EXPECT_EQ(sheet.lastRow(), 3);
    EXPECT_EQ(sheet.lastCol(), 2);
    EXPECT_EQ(sheet.text(9, 9), "");
    EXPECT_EQ(book.addSheet("第二页").name(), "第二页");
    book.setActiveSheet(1);

    testsupport::TemporaryDirectory folder;
    auto file = folder.path() / "list.xlsx";
    book.save(file);
    EXPECT_EQ(head(file, 2), "PK");  // a zip package, as .xlsx files are
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST(Workbook, RefusesWhatASheetCannotHold) {
    workbook::Workbook book;
    auto& sheet = book.addSheet();
    EXPECT_THROW(sheet.setText(0, 1, "x"), workbook::WorkbookError);
    EXPECT_THROW(sheet.style(1, 16385), workbook::WorkbookError);
    EXPECT_THROW(sheet.merge(2, 2, 1, 1), workbook::WorkbookError);
    EXPECT_THROW(book.setActiveSheet(3), workbook::WorkbookError);
    EXPECT_THROW(book.save("/nonexistent-folder/x.xlsx"), workbook::WorkbookError);
    book.addSheet("a/b");
    testsupport::TemporaryDirectory folder;
    EXPECT_THROW(book.save(folder.path() / "y.xlsx"), workbook::WorkbookError);
}

}  // namespace
