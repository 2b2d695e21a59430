// Workbooks written as .xlsx files: what the model keeps and what saving
// refuses.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/ChildProcess.h"
#include "testsupport/TemporaryDirectory.h"
#include "workbook/Reading.h"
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

// A workbook holds the shop's lists (members, prices): other local users
// read none of it, whatever umask the program runs under.
TEST(Workbook, IsSavedForItsOwnerOnly) {
    workbook::Workbook book;
    book.addSheet().setText(1, 1, "8800000009");
    testsupport::TemporaryDirectory folder;
    const auto file = folder.path() / "members.xlsx";
    std::ofstream(file) << "an older list";
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    const mode_t umaskBefore = ::umask(0);
    book.save(file);
    ::umask(umaskBefore);
    EXPECT_EQ(head(file, 2), "PK");
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A save that the file size limit cuts short says the system's cause, for
// the clerk's message to tell it, and leaves no file.
TEST(Workbook, ASaveCutShortByTheFileSizeLimitSaysSo) {
    workbook::Workbook book;
    book.addSheet().setText(1, 1, "8800000009");
    testsupport::TemporaryDirectory folder;
    const std::string told = testsupport::inChildProcess([&] {
        testsupport::limitFileSize(0);
        try {
            book.save(folder.path() / "members.xlsx");
            return std::string("saved");
        } catch (const workbook::WorkbookError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(told.rfind("cannot write " + (folder.path() / "members.xlsx").string() + ": ", 0), 0u) << told;
    EXPECT_NE(told.find("File too large"), std::string::npos) << told;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Workbook, CellsMadeInAnyOrderAreFoundAndVisitedInSheetOrder) {
    workbook::Workbook book;
    auto& sheet = book.addSheet();
    // Rows from the bottom up, each row's cells from the right, one row filled in later.
    for (int row = 40; row >= 1; row -= 3)
        for (int col = 9; col >= 1; col -= 4) sheet.setText(row, col, std::to_string(row) + "/" + std::to_string(col));
    sheet.setNumber(2, 3, 2.5);
    sheet.style(2, 20).bold = true;  // a styled empty cell
    sheet.setText(1, 5, "again");    // an existing cell written once more
    for (int row = 1; row <= 40; ++row)
        for (int col = 1; col <= 9; ++col) {
            const bool made = row % 3 == 1 && col % 4 == 1;
            EXPECT_EQ(sheet.find(row, col) != nullptr, made || (row == 2 && col == 3)) << row << "/" << col;
            if (!made) continue;
            EXPECT_EQ(sheet.text(row, col),
                      row == 1 && col == 5 ? "again" : std::to_string(row) + "/" + std::to_string(col));
        }
    EXPECT_EQ(sheet.text(2, 3), "2.5");
    EXPECT_TRUE(sheet.find(2, 20)->style.bold);
    EXPECT_EQ(sheet.find(0, 1), nullptr);
    EXPECT_EQ(sheet.find(41, 1), nullptr);
    EXPECT_EQ(sheet.lastRow(), 40);
    EXPECT_EQ(sheet.lastCol(), 20);

    std::vector<std::pair<int, int>> visited;
    sheet.forEachCell([&](int row, int col, const workbook::Cell&) { visited.emplace_back(row, col); });
    ASSERT_EQ(visited.size(), 14u * 3 + 2);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    EXPECT_EQ(visited.front(), std::make_pair(1, 1));
    EXPECT_EQ(visited.back(), std::make_pair(40, 9));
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

namespace {

// The stored value of each number cell of the first sheet, as written.
std::vector<std::string> storedNumbers(const std::filesystem::path& file) {
    std::vector<std::string> values;
    unzFile zip = unzOpen64(file.c_str());
    if (!zip) return values;
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        std::string xml;
        char buffer[4096];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            xml.append(buffer, static_cast<size_t>(n));
        unzCloseCurrentFile(zip);
        for (size_t at = xml.find("<c "); at != std::string::npos; at = xml.find("<c ", at + 1)) {
            const size_t close = xml.find("</c>", at), v = xml.find("<v>", at);
            const size_t head = xml.find('>', at);
            if (xml.substr(at, head - at).find(" t=\"") != std::string::npos || v > close) continue;
            values.push_back(xml.substr(v + 3, xml.find("</v>", v) - v - 3));
        }
    }
    unzClose(zip);
    return values;
}

}  // namespace

// A number cell stores the shortest decimal that reads back as its value:
// a price of 9.8 is "9.8" in the file, not "9.800000000000001"; texts stay.
TEST(Workbook, NumbersAreStoredAsTheirShortestExactDecimals) {
    testsupport::TemporaryDirectory dir("workbook");
    workbook::Workbook book;
    auto& sheet = book.addSheet("Prices");
    sheet.setText(1, 1, "9.800000000000001");
    const double figures[] = {9.8, 0.1 + 0.2, 12.5, 100, 1e-7, 123456789.01};
    for (int i = 0; i < 6; ++i) sheet.setNumber(i + 2, 1, figures[i]);
    const auto file = dir.path() / "prices.xlsx";
    book.save(file);
    EXPECT_EQ(storedNumbers(file),
              (std::vector<std::string>{"9.8", "0.3", "12.5", "100", "1e-07", "123456789.01"}));
    const auto read = workbook::readFirstSheet(file);
    ASSERT_EQ(read.sheetCount(), 1u);
    EXPECT_EQ(read.sheet(0).find(1, 1)->text, "9.800000000000001");
    EXPECT_EQ(read.sheet(0).find(2, 1)->number, 9.8);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"prices.xlsx"});
}
