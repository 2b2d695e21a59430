// The checks of an imported price sheet, row by row, with their reasons:
// a table of rows read in order against a small catalogue, so that the
// rows taken earlier (units and barcodes already used) count.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "ItemPriceCatalog.h"
#include "ItemPriceChecker.h"
#include "ItemPriceImport.h"
#include "testsupport/TemporaryDirectory.h"
#include "workbook/Workbook.h"

namespace {

using QelBusinessExchange::ItemEntry;
using QelBusinessExchange::SheetRow;
using QelBusinessExchange::UnitEntry;

// Items A01 (unit group 9: PCS, BOX), B02, ä03 and C19 to C28 (group 9), a
// second "a01" after the first (the first read wins), and unit "BOX" of
// another group.
QelBusinessExchange::ItemPriceCatalog priceCheckCatalog() {
    QelBusinessExchange::ItemPriceCatalog catalog;
    auto item = [](int32_t id, const char* number, int32_t group) {
        ItemEntry e;
        e.FItemID = id;
        e.FNumber = number;
        e.FUnitGroupID = group;
        return e;
    };
    catalog.addItem(item(10, "A01", 9));
    catalog.addItem(item(11, "B02", 9));
    catalog.addItem(item(12, "a01", 7));
    catalog.addItem(item(13, "ä03", 9));
    for (int n : {19, 20, 25, 26, 28}) catalog.addItem(item(n, ("C" + std::to_string(n)).c_str(), 9));
    catalog.addUnit(UnitEntry{9, 901, "PCS", "个", 1});
    catalog.addUnit(UnitEntry{9, 902, "BOX", "箱", 12});
    catalog.addUnit(UnitEntry{7, 701, "BOX", "盒", 6});
    return catalog;
}

SheetRow priceCheckRow(std::array<std::string, 8> cells) {
    SheetRow r;
    r.cells = std::move(cells);
    return r;
}

TEST(ItemPriceCheck, EachCheckInOrderWithItsReason) {
    struct Case {  // constant data: the texts of the sheet's cells
        const char* cells[8];
        const char* reason;  // empty: taken
    };
    static constexpr Case cases[] = {
        {{"A01", "", "", "PCS", "", "6901", "3.5", "3"}, ""},
        {{"Z99", "", "", "PCS", "", "6902", "1", "1"}, "第3行，商品编号(第1列)[Z99]不存在"},
        {{"A01", "", "", "", "", "6903", "1", "1"}, "第4行，单位代码(第4列)为空"},
        {{"A01", "", "", "KG", "", "6903", "1", "1"}, "第5行，单位代码(第4列)[KG]在商品对应单位组里不存在"},
        {{"a01", "", "", "pcs", "", "6903", "1", "1"}, "第6行，单位代码(第4列)[pcs]在商品中已经存在"},
        {{"A01", "", "", "BOX", "", "", "1", "1"}, "第7行，条形码(第6列)为空"},
        {{"A01", "", "", "BOX", "", "6901", "1", "1"}, "第8行，条形码(第6列)[6901]在商品中已经存在"},
        {{"A01", "", "", "BOX", "", "6904", "", "1"}, "第9行，零售价(第7列)为空"},
        {{"A01", "", "", "BOX", "", "6904", "abc", "1"}, "第10行，零售价(第7列)为非数值"},
        {{"A01", "", "", "BOX", "", "6904", "-1", "1"}, "第11行，零售价(第7列)小于零"},
        {{"A01", "", "", "BOX", "", "6904", "1", ""}, "第12行，会员价(第8列)为空"},
        {{"A01", "", "", "BOX", "", "6904", "1", "1元"}, "第13行，会员价(第8列)为非数值"},
        {{"A01", "", "", "BOX", "", "6904", "1", "-0.5"}, "第14行，会员价(第8列)小于零"},
        // The same barcode on another item is no conflict; thousands separators are dropped.
        {{"B02", "", "", "BOX", "", "6901", "1,234.5", "0"}, ""},
        {{"A01", "", "", "BOX", "", "6904", "12", "10.5"}, ""},
        // Letters beyond ASCII match in either case too, in numbers and barcodes.
        {{"Ä03", "", "", "PCS", "", "бb9", "2", "2"}, ""},
        {{"ä03", "", "", "BOX", "", "БB9", "1", "1"}, "第18行，条形码(第6列)[БB9]在商品中已经存在"},
        // Prices keep to what the item's price grid shows (0 to 99999999.9999,
        // four decimals), so that no window shows another price than the one
        // stored; the barcode to what its column holds (80 GBK bytes of
        // characters GBK has). The edges are taken.
        {{"C19", "", "", "PCS", "", "6919", "99999999.9999", "0.0001"}, ""},
        {{"C20", "", "", "PCS", "", "6920", "1e20", "1"},
         "第20行，零售价(第7列)[1e20]超出范围，应在0到99999999.9999之间"},
        {{"C20", "", "", "PCS", "", "6920", "1", "100000000"},
         "第21行，会员价(第8列)[100000000]超出范围，应在0到99999999.9999之间"},
        {{"C20", "", "", "PCS", "", "6920", "99999999.99999", "1"},
         "第22行，零售价(第7列)[99999999.99999]超出范围，应在0到99999999.9999之间"},
        {{"C20", "", "", "PCS", "", "6920", "1.23456", "1"}, "第23行，零售价(第7列)[1.23456]的小数超过4位"},
        {{"C20", "", "", "PCS", "", "6920", "1", "0.00001"}, "第24行，会员价(第8列)[0.00001]的小数超过4位"},
        {{"C20", "", "", "PCS", "", "6920", "2.50000", "1,234.5678"}, ""},
        {{"C25", "", "", "PCS", "", "66666666666666666666666666666666666666666666666666666666666666666666666666666666",
          "1", "1"},
         ""},
        {{"C26", "", "", "PCS", "", "666666666666666666666666666666666666666666666666666666666666666666666666666666666",
          "1", "1"},
         "第27行，条形码(第6列)过长：最多80个字节（一个汉字算2个字节），这里有81个"},
        {{"C26", "", "", "PCS", "", "码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码",
          "1", "1"},
         ""},
        {{"C28", "", "", "PCS", "", "码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码9",
          "1", "1"},
         "第29行，条形码(第6列)过长：最多80个字节（一个汉字算2个字节），这里有81个"},
        {{"C28", "", "", "PCS", "", "69😀01", "1", "1"}, "第30行，条形码(第6列)中的字符“😀”不在GBK字符集中，保存不了"},
        // A decimal beyond the fourth is refused however small it is.
        {{"C28", "", "", "PCS", "", "6931", "1.00000001", "1"}, "第31行，零售价(第7列)[1.00000001]的小数超过4位"},
        // A control character left inside a barcode (its ends are trimmed) is no part of one.
        {{"C28", "", "", "PCS", "", "69\t32", "1", "1"}, "第32行，条形码(第6列)中有控制字符（制表符），保存不了"},
        {{"C28", "", "", "PCS", "",
          "69\x1b"
          "33",
          "1", "1"},
         "第33行，条形码(第6列)中有控制字符（U+001B），保存不了"},
    };
    auto catalog = priceCheckCatalog();
    QelBusinessExchange::ItemPriceChecker checker(catalog);
    int sheetRow = 1;
    for (const Case& c : cases) {
        std::array<std::string, 8> cells;
        std::copy(std::begin(c.cells), std::end(c.cells), cells.begin());
        SheetRow row = priceCheckRow(std::move(cells));
        bool taken = checker.check(row, ++sheetRow);
        EXPECT_EQ(taken, *c.reason == '\0') << "row " << sheetRow;
        EXPECT_EQ(row.reason, c.reason) << "row " << sheetRow;
    }
    const auto& accepted = checker.accepted();
    ASSERT_EQ(accepted.size(), 8u);
    EXPECT_EQ(accepted[0].FItemID, 10);
    EXPECT_EQ(accepted[0].FUnitID, 901);
    EXPECT_EQ(accepted[0].SalePrice, 3.5);
    EXPECT_EQ(accepted[1].FItemID, 11);
    EXPECT_EQ(accepted[1].FUnitID, 902);
    EXPECT_EQ(accepted[1].Barcode, "6901");
    EXPECT_EQ(accepted[1].SalePrice, 1234.5);
    EXPECT_EQ(accepted[1].VipPrice, 0);
    EXPECT_EQ(accepted[2].VipPrice, 10.5);
    EXPECT_EQ(accepted[3].FItemID, 13);
    EXPECT_EQ(accepted[4].SalePrice, 99999999.9999);
    EXPECT_EQ(accepted[4].VipPrice, 0.0001);
    EXPECT_EQ(accepted[5].SalePrice, 2.5);
    EXPECT_EQ(accepted[5].VipPrice, 1234.5678);
    EXPECT_EQ(accepted[7].Barcode, "码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码码");
}

// What was taken is found again for each of many items, whose rows come
// in any order (more items than the checker and the catalogue had room for
// at first), and never for an item without an id.
TEST(ItemPriceCheck, UnitsAndBarcodesTakenAreFoundPerItemAmongMany) {
    QelBusinessExchange::ItemPriceCatalog catalog;
    constexpr int kItems = 300;
    for (int i = 0; i <= kItems; ++i) {
        ItemEntry e;
        e.FItemID = i == 0 ? 0 : 1000 * i;  // ids far apart, one without an id
        e.FNumber = "I" + std::to_string(i);
        e.FUnitGroupID = 9;
        catalog.addItem(e);
    }
    catalog.addUnit(UnitEntry{9, 901, "PCS", "个", 1});
    catalog.addUnit(UnitEntry{9, 902, "BOX", "箱", 12});
    catalog.addUnit(UnitEntry{9, 903, "KG", "千克", 1});
    QelBusinessExchange::ItemPriceChecker checker(catalog);
    int sheetRow = 1;
    auto check = [&](int item, const char* unit, const std::string& barcode) {
        SheetRow row = priceCheckRow({"I" + std::to_string(item), "", "", unit, "", barcode, "1", "1"});
        checker.check(row, ++sheetRow);
        return row.reason;
    };
    // Every item takes PCS with barcode "bc<item>", the items from both ends inwards.
    for (int k = 0; k <= kItems; ++k) {
        const int item = k % 2 ? kItems - k / 2 : k / 2;
        ASSERT_EQ(check(item, "PCS", "bc" + std::to_string(item)), "") << item;
    }
    for (int item = 0; item <= kItems; ++item) {
        const std::string again = check(item, "PCS", "x" + std::to_string(item));
        const std::string sameBarcode = check(item, "BOX", "BC" + std::to_string(item));
        const std::string otherItemsBarcode = check(item, "KG", "bc" + std::to_string((item + 1) % kItems));
        if (item == 0) {  // nothing counts as taken for an item without an id
            EXPECT_EQ(again, "");
            EXPECT_EQ(sameBarcode, "");
        } else {
            EXPECT_NE(again.find("单位代码(第4列)[PCS]在商品中已经存在"), std::string::npos) << item << again;
            EXPECT_NE(sameBarcode.find("条形码(第6列)[BC" + std::to_string(item) + "]在商品中已经存在"),
                      std::string::npos)
                << item << sameBarcode;
        }
        EXPECT_EQ(otherItemsBarcode, "") << item;
    }
    EXPECT_EQ(checker.accepted().size(), static_cast<std::size_t>(2 * (kItems + 1) + 2));
}

TEST(ItemPriceCheck, CellsAreTrimmedAndLineBreaksDroppedBeforeMatching) {
    workbook::Workbook book;
    auto& sheet = book.addSheet();
    sheet.setText(2, 1, "  a0\n1 ");
    sheet.setText(2, 4, "\r\nbox");
    sheet.setText(2, 6, " 69\r\n05 ");
    sheet.setNumber(2, 7, 8);
    sheet.setText(2, 8, " 7.5 ");
    // Tabs end a cell as blanks do, as a sheet shows them; one inside stays.
    sheet.setText(3, 1, "\tA01 \t");
    sheet.setText(3, 6, "111\t");
    sheet.setText(3, 7, "1\t1");
    // Beyond the eight columns (a sheet of rejected rows gives its reasons in column 9): not read.
    sheet.setText(3, 9, "第3行，商品编号(第1列)[A01]不存在");
    sheet.setNumber(3, 12, 5);
    const SheetRow tabs = QelBusinessExchange::readItemPriceRow(sheet, 3);
    EXPECT_EQ(tabs.col(1), "A01");
    EXPECT_EQ(tabs.col(6), "111");
    EXPECT_EQ(tabs.col(7), "1\t1");
    EXPECT_FALSE(tabs.numbers[0]);
    SheetRow row = QelBusinessExchange::readItemPriceRow(sheet, 2);
    EXPECT_EQ(row.col(1), "a01");
    EXPECT_EQ(row.col(4), "box");
    EXPECT_EQ(row.col(6), "6905");
    EXPECT_EQ(row.col(7), "8");
    auto catalog = priceCheckCatalog();
    QelBusinessExchange::ItemPriceChecker checker(catalog);
    ASSERT_TRUE(checker.check(row, 2)) << row.reason;
    EXPECT_EQ(checker.accepted()[0].FItemID, 10);  // the first "A01" read
    EXPECT_EQ(checker.accepted()[0].FUnitID, 902);
    EXPECT_EQ(checker.accepted()[0].Barcode, "6905");
}

// The import reads a sheet row by row; it finds what reading the sheet whole
// finds: the rows taken and refused with their reasons, down to the first
// row without an item number (a row left out counts as one), the first row
// from there down that holds anything (not read), and the source's font
// size, widths and column formats.
TEST(ItemPriceCheck, ReadingRowByRowTakesWhatTheWholeSheetGives) {
    enum class RowFive { AsListed, WithoutItemNumber, LeftOut };
    struct Case {
        const char* name;
        RowFive rowFive;
        std::size_t accepted, rejected;
        int endRow, firstUnreadRow;
    };
    const Case cases[] = {{"no gap", RowFive::AsListed, 3, 2, 7, 0},
                          {"item number missing", RowFive::WithoutItemNumber, 2, 1, 5, 5},
                          {"row left out", RowFive::LeftOut, 2, 1, 5, 6}};
    testsupport::TemporaryDirectory folder;
    QelBusinessExchange::ItemPriceImport import;
    import.catalog() = priceCheckCatalog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workbook::Workbook book;
        auto& sheet = book.addSheet();
        sheet.setText(1, 1, "*商品编号");
        sheet.style(1, 1).fontSize = 14;
        sheet.setColumnWidth(2, 30);
        sheet.columnStyle(7).hAlign = workbook::HAlign::Right;
        // Rows 2 to 6; past a gap at row 5, row 6 is not read.
        const std::array<std::string, 8> rows[] = {
            {"A01", "", "", "PCS", "", "6901", "3.5", "3"}, {"Z99", "", "", "PCS", "", "6902", "1", "1"},
            {"A01", "", "", "BOX", "", "6903", "2", "1"},   {"B02", "", "", "BOX", "", "6904", "1", "1"},
            {"A01", "", "", "BOX", "", "6905", "abc", "1"},
        };
        for (int row = 2; row <= 6; ++row) {
            const auto& cells = rows[row - 2];
            if (row == 5 && c.rowFive == RowFive::LeftOut) continue;
            for (int col = row == 5 && c.rowFive == RowFive::WithoutItemNumber ? 2 : 1; col <= 8; ++col)
                if (!cells[static_cast<std::size_t>(col - 1)].empty())
                    sheet.setText(row, col, cells[static_cast<std::size_t>(col - 1)]);
        }
        const auto file = folder.path() / "prices.xlsx";
        book.save(file);
        const auto byRow = import.read(file.string());
        const auto whole = import.readWhole(file.string());
        ASSERT_EQ(byRow.accepted.size(), c.accepted);
        ASSERT_EQ(whole.accepted.size(), c.accepted);
        for (std::size_t i = 0; i < c.accepted; ++i) {
            EXPECT_EQ(byRow.accepted[i].FItemID, whole.accepted[i].FItemID);
            EXPECT_EQ(byRow.accepted[i].FUnitID, whole.accepted[i].FUnitID);
            EXPECT_EQ(byRow.accepted[i].Barcode, whole.accepted[i].Barcode);
            EXPECT_EQ(byRow.accepted[i].SalePrice, whole.accepted[i].SalePrice);
        }
        ASSERT_EQ(byRow.rejected.size(), c.rejected);
        ASSERT_EQ(whole.rejected.size(), c.rejected);
        for (std::size_t i = 0; i < c.rejected; ++i) {
            EXPECT_EQ(byRow.rejected[i].cells, whole.rejected[i].cells);
            EXPECT_EQ(byRow.rejected[i].reason, whole.rejected[i].reason);
        }
        EXPECT_EQ(byRow.endRow, c.endRow);
        EXPECT_EQ(whole.endRow, c.endRow);
        EXPECT_EQ(byRow.firstUnreadRow, c.firstUnreadRow);
        EXPECT_EQ(whole.firstUnreadRow, c.firstUnreadRow);
        EXPECT_EQ(byRow.sourceFontSize, 14);
        EXPECT_EQ(whole.sourceFontSize, 14);
        EXPECT_EQ(byRow.widths, whole.widths);
        EXPECT_FALSE(byRow.widths.empty());
        EXPECT_FALSE(byRow.columnFormats.empty());
        EXPECT_EQ(byRow.columnFormats, whole.columnFormats);
    }
}

}  // namespace
