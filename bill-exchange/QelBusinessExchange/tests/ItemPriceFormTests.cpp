// The item price window as the console opens it, driven by a script: the
// template, the three exports read back from their files, and imports that
// change exactly the rows that pass the checks, handing the others back with
// their reasons. Also
// the checks that stand before the sales-bill window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ExchangeFixture.h"
#include "QelRetailItem/Registration.h"
#include "automation/Error.h"
#include "automation/Object.h"
#include "system/SettingsStore.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace {

// Unit group 9: 个 (1), 包 (6), 箱 (12). Water (10) is priced in 个 and 箱,
// yoghurt (11) has a price row without a barcode, biscuits (12) none; item
// 13 is deleted.
const char* const kPriceShop = R"(
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient)
    values (902, 902, 9, '02', '箱', 12), (903, 903, 9, '03', '包', 6);
update t_ICItem set FUnitGroupID=9;
update t_ICItem set FModel='500ml' where FItemID=10;
insert into t_ICItem (FItemID, FNumber, FName, FUnitID, FUnitGroupID, FDeleted) values (13, 'D13', '停用品', 901, 9, 1);
insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice)
    values (10, 901, '6901', 3.5, 3, 2.8), (10, 902, '6902', 40, 38, 33), (11, 901, null, 2, 2, 1.6);
)";

class ItemPriceWindow : public exchangetest::ExchangeTest {
protected:
    ItemPriceWindow() : ExchangeTest(kPriceShop) {
        sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder",
                                               books_.path().string());
    }
    void show() { automation::CreateObject("QelBusinessExchange.WareInfoExporter")->call("Show"); }
    std::filesystem::path book(const std::string& name) const { return books_.path() / (name + ".xlsx"); }
    // The rows of a sheet from row 1, columns 1 to `cols` joined by "|", rows by ";".
    static std::string sheetRows(const workbook::Worksheet& sheet, int cols) {
        std::string out;
        for (int row = 1; row <= sheet.lastRow(); ++row) {
            if (row > 1) out += ";";
            for (int col = 1; col <= cols; ++col) out += (col > 1 ? "|" : "") + sheet.text(row, col);
        }
        return out;
    }
    // Runs an import of `file` through the window; `answers` handles its dialogs.
    void import(const std::filesystem::path& file, const std::string& answers = {}) {
        ui::Session s("set txtFileName \"" + file.string() + "\"\nclick cmdOK\n" + answers + "\nclick cmdExit\n");
        show();
        EXPECT_TRUE(s.finished());
    }
    testsupport::TemporaryDirectory books_;
};

TEST_F(ItemPriceWindow, TemplateAndTheThreeExportsAreHandedOverAsTheSheetsShowThem) {
    ui::Session s(R"(
        expect form frmSaleInfoExport
        expect hidden prgBar
        expect disabled cmdOK
        click cmdTemplate
        expect title 提示
        expect dialog-contains 零售资料导入模板.xlsx
        answer OK
        expect hidden prgBar
        click cmdExportOut
        expect title 导出零售资料
        answer 所有商品(A)
        expect dialog-contains 零售资料.xlsx
        answer OK
        expect hidden prgBar
        click cmdExportOut
        answer 已设置零售资料商品(B)
        expect dialog-contains 零售资料(2).xlsx
        answer OK
        click cmdExportOut
        answer 未设置零售资料商品(C)
        expect dialog-contains 零售资料(3).xlsx
        answer OK
        click cmdExportOut
        answer Cancel
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());

    const std::string header = "*商品编号|商品名称|规格型号|*单位代码|单位名称|*条形码|*零售价|*会员价";
    auto blank = workbook::readFirstSheet(book("零售资料导入模板"));
    const auto& t = blank.sheet(0);
    EXPECT_EQ(sheetRows(t, 8), header);
    EXPECT_EQ(t.comment(1, 1), "商品编号，必填项，字符");
    EXPECT_EQ(t.comment(1, 2), "");
    EXPECT_EQ(t.comment(1, 4), "单位代码，必填项，字符");
    EXPECT_EQ(t.comment(1, 6), "条形码，必填项，字符");
    EXPECT_EQ(t.comment(1, 7), "零售价，必填项,大于等于零的数值");
    EXPECT_EQ(t.comment(1, 8), "会员价，必填项,大于等于零的数值");
    EXPECT_TRUE(t.find(1, 1)->style.textFormat);
    EXPECT_GT(t.columnWidth(1), workbook::Worksheet::kDefaultColumnWidth);  // fitted to "*商品编号"

    // All: every unit of every item not deleted, by coefficient; prices stay numbers.
    auto all = workbook::readFirstSheet(book("零售资料"));
    EXPECT_EQ(sheetRows(all.sheet(0), 8), header +
                                              ";P10|矿泉水|500ml|01|个|6901|3.5|3;P10|矿泉水|500ml|03|包|||"
                                              ";P10|矿泉水|500ml|02|箱|6902|40|38"
                                              ";S11|酸奶||01|个||2|2;S11|酸奶||03|包|||;S11|酸奶||02|箱|||"
                                              ";B12|饼干||01|个|||;B12|饼干||03|包|||;B12|饼干||02|箱|||");
    const auto& a = all.sheet(0);
    ASSERT_TRUE(a.find(2, 7)->number);
    EXPECT_TRUE(a.find(2, 1)->style.textFormat);
    EXPECT_FALSE(a.find(3, 7) && a.find(3, 7)->number);
    EXPECT_EQ(rows("select count(*) from t_ICItem A inner join t_MeasureUnit B on A.FUnitGroupID=B.FUnitGroupID "
                   "where A.FDeleted=0"),
              std::to_string(all.sheet(0).lastRow() - 1));

    auto priced = workbook::readFirstSheet(book("零售资料(2)"));
    EXPECT_EQ(sheetRows(priced.sheet(0), 8), header +
                                                 ";P10|矿泉水|500ml|01|个|6901|3.5|3;P10|矿泉水|500ml|02|箱|6902|40|38"
                                                 ";S11|酸奶||01|个||2|2");
    // Not set: no price row, or one without a barcode.
    auto unpriced = workbook::readFirstSheet(book("零售资料(3)"));
    EXPECT_EQ(unpriced.sheet(0).lastRow(), 8);
    EXPECT_EQ(sheetRows(unpriced.sheet(0), 8).find("6901"), std::string::npos);
    EXPECT_NE(sheetRows(unpriced.sheet(0), 8).find("S11|酸奶||01|个||2|2"), std::string::npos);
}

TEST_F(ItemPriceWindow, AnExportedSheetWithOnePriceChangedChangesExactlyThatRow) {
    ui::Session s(R"(
        click cmdExportOut
        answer 已设置零售资料商品(B)
        answer OK
        click cmdExit
    )");
    show();
    ASSERT_TRUE(s.finished());
    auto exported = workbook::readFirstSheet(book("零售资料"));
    auto& sheet = exported.sheet(0);
    sheet.setText(3, 7, "1,234.5");  // 箱 of water
    sheet.setText(4, 6, " 6911 ");   // yoghurt gets its barcode
    auto file = books_.path() / "changed.xlsx";
    exported.save(file);
    const std::string before = rows("select * from t_ItemPrice order by FItemID, FUnitID");

    import(file, "expect dialog 导入完成，共导入3行零售资料。\nanswer OK");
    // The trade price, which the sheet does not carry, stays.
    EXPECT_EQ(rows("select FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice from t_ItemPrice order by "
                   "FItemID, FUnitID"),
              "10|901|6901|3.5|3|2.8;10|902|6902|1234.5|38|33;11|901|6911|2|2|1.6");
    EXPECT_NE(before, rows("select * from t_ItemPrice order by FItemID, FUnitID"));
}

TEST_F(ItemPriceWindow, AnExportedSheetWithOneMemberPriceChangedChangesExactlyThatPrice) {
    run("update t_ItemPrice set FBarCode='6911' where FItemID=11");
    ui::Session s("click cmdExportOut\nanswer 已设置零售资料商品(B)\nanswer OK\nclick cmdExit\n");
    show();
    ASSERT_TRUE(s.finished());
    auto exported = workbook::readFirstSheet(book("零售资料"));
    ASSERT_EQ(exported.sheet(0).text(3, 8), "38");  // 箱 of water
    exported.sheet(0).setText(3, 8, "36.5");
    auto file = books_.path() / "member-price.xlsx";
    exported.save(file);

    import(file, "expect dialog 导入完成，共导入3行零售资料。\nanswer OK");
    EXPECT_EQ(rows("select * from t_ItemPrice order by FItemID, FUnitID"),
              "10|901|6901|3.5|3|2.8;10|902|6902|40|36.5|33;11|901|6911|2|2|1.6");
}

// Where the host's price table has no unique key (nothing but the import
// keeps one row per item and unit), an import that changes a row and adds
// one leaves one row for each.
TEST_F(ItemPriceWindow, AnImportKeepsOneRowPerItemAndUnitWithoutTheTablesKey) {
    const std::string kept = rows("select * from t_ItemPrice order by FItemID, FUnitID");
    run("drop table t_ItemPrice");
    run("create table t_ItemPrice (FItemID int not null, FUnitID int not null, FBarCode varchar(80) null, "
        "FSalePrice decimal(28,10) null default 0, FVipPrice decimal(28,10) null default 0, "
        "FTradePrice decimal(28,10) null default 0)");
    run("insert into t_ItemPrice values (10, 901, '6901', 3.5, 3, 2.8), (10, 902, '6902', 40, 38, 33), "
        "(11, 901, null, 2, 2, 1.6)");
    ASSERT_EQ(rows("select * from t_ItemPrice order by FItemID, FUnitID"), kept);
    workbook::Workbook filled;
    auto& sheet = filled.addSheet();
    const std::vector<std::vector<std::string>> data{{"P10", "", "", "01", "", "6901", "4", "3.5"},
                                                     {"B12", "", "", "01", "", "6912", "5", "4.5"},
                                                     {"S11", "", "", "01", "", "6911", "2", "2"}};
    for (std::size_t r = 0; r < data.size(); ++r)
        for (int col = 1; col <= 8; ++col) sheet.setText(static_cast<int>(r) + 2, col, data[r][col - 1]);
    auto file = books_.path() / "no-key.xlsx";
    filled.save(file);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        import(file, "expect dialog 导入完成，共导入3行零售资料。\nanswer OK");
        EXPECT_EQ(rows("select count(*), count(distinct FItemID * 1000 + FUnitID) from t_ItemPrice"), "4|4");
        EXPECT_EQ(rows("select * from t_ItemPrice order by FItemID, FUnitID"),
                  "10|901|6901|4|3.5|2.8;10|902|6902|40|38|33;11|901|6911|2|2|1.6;12|901|6912|5|4.5|0");
    }
}

// A price beyond what the item's grid shows, or a barcode longer than its
// column, is a rejected row with its reason, as any other: the engine's
// words never stand for the row's, and the good row beside them is saved.
TEST_F(ItemPriceWindow, PricesAndBarcodesBeyondTheirLimitsAreRejectedRows) {
    workbook::Workbook filled;
    auto& sheet = filled.addSheet();
    const std::vector<std::vector<std::string>> data{{"P10", "", "", "01", "", "6901", "1e20", "3"},
                                                     {"P10", "", "", "02", "", std::string(81, '6'), "40", "38"},
                                                     {"B12", "", "", "01", "", "6912", "99999999.9999", "0.0001"}};
    for (std::size_t r = 0; r < data.size(); ++r)
        for (int col = 1; col <= 8; ++col) sheet.setText(static_cast<int>(r) + 2, col, data[r][col - 1]);
    auto file = books_.path() / "limits.xlsx";
    filled.save(file);
    const std::string before = rows("select * from t_ItemPrice order by FItemID, FUnitID");
    import(file, "expect dialog-contains 共导入1行零售资料，2行没有通过检查、没有导入\nanswer OK");
    EXPECT_EQ(rows("select * from t_ItemPrice where FItemID <> 12 order by FItemID, FUnitID"), before);
    EXPECT_EQ(rows("select FBarCode, FSalePrice, FVipPrice from t_ItemPrice where FItemID = 12"),
              "6912|99999999.9999|0.0001");
    auto rejected = workbook::readFirstSheet(book("未导入记录列表"));
    const auto& list = rejected.sheet(0);
    ASSERT_EQ(list.lastRow(), 3);
    EXPECT_EQ(list.text(2, 9), "第2行，零售价(第7列)[1e20]超出范围，应在0到99999999.9999之间");
    EXPECT_EQ(list.text(3, 9), "第3行，条形码(第6列)过长：最多80个字节（一个汉字算2个字节），这里有81个");

    // Within them, the prices at the grid's edges are stored (the good row
    // again, harmlessly), and the item's price form shows them as stored.
    sheet.setText(2, 7, "3.5");
    sheet.setText(3, 6, std::string(80, '6'));
    filled.save(file);
    import(file, "expect dialog 导入完成，共导入3行零售资料。\nanswer OK");
    EXPECT_EQ(rows("select FSalePrice, FVipPrice from t_ItemPrice where FItemID = 12"), "99999999.9999|0.0001");
    static const bool itemFormRegistered = (QelRetailItem::registerClasses(), true);
    (void)itemFormRegistered;
    automation::ObjectPtr item = automation::CreateObject("QelRetailItem.Application");
    item->let("ItemNumber", "B12");
    item->let("ItemName", "饼干");
    item->let("ItemModel", "");
    item->let("ItemID", 12);
    item->let("UnitGroupID", 9);
    ui::Session form(R"(
        expect form frmItem
        expect cell Spread 3 1 6912
        expect cell Spread 4 1 99999999.9999
        expect cell Spread 5 1 0.0001
        click cmdCancel
    )");
    item->call("ShowForm");
    EXPECT_TRUE(form.finished());
}

TEST_F(ItemPriceWindow, TheGoodRowsAreImportedAndTheBadOnesHandedOverWithTheirReasons) {
    workbook::Workbook filled;
    auto& sheet = filled.addSheet();
    sheet.sheetStyle().textFormat = true;
    for (int col = 1; col <= 8; ++col) sheet.setText(1, col, "h");
    sheet.style(1, 1).fontSize = 9;
    sheet.setColumnWidth(2, 30);
    sheet.columnStyle(2).hAlign = workbook::HAlign::Right;
    sheet.columnStyle(2).vAlign = workbook::VAlign::Top;
    sheet.columnStyle(7).hAlign = workbook::HAlign::Center;
    const std::vector<std::vector<std::string>> data{
        {"p10", "", "", "03", "", "6903", "5", "4.5"},  // good
        {"X99", "无", "", "01", "", "6999", "1", "1"},  // no such item
        {"B12", "", "", "02", "", "6912", "-1", "1"},   // below zero
        {"", "", "", "", "", "", "", ""},               // the end of the data
        {"B12", "", "", "01", "", "6913", "1", "1"},    // never read
    };
    for (std::size_t r = 0; r < data.size(); ++r)
        for (int col = 1; col <= 8; ++col) sheet.setText(static_cast<int>(r) + 2, col, data[r][col - 1]);
    auto file = books_.path() / "filled.xlsx";
    filled.save(file);
    const std::string before = rows("select * from t_ItemPrice order by FItemID, FUnitID");

    // Reading stops at the empty row 5, and the clerk is told that row 6 was not read.
    import(file, R"(
        expect title 提示
        expect dialog-contains 共导入1行零售资料，2行没有通过检查、没有导入：这些行和原因在“未导入记录列表”里。
        expect dialog-contains 第5行没有商品编号，读到这一行为止：从第6行起的内容没有读入。
        expect dialog-contains 未导入记录列表.xlsx
        answer OK
    )");
    // The good row (water in 包) is saved; every other row stays as it was.
    EXPECT_EQ(rows("select * from t_ItemPrice where not (FItemID = 10 and FUnitID = 903) order by FItemID, FUnitID"),
              before);
    EXPECT_EQ(rows("select FBarCode, FSalePrice, FVipPrice from t_ItemPrice where FItemID = 10 and FUnitID = 903"),
              "6903|5|4.5");
    auto rejected = workbook::readFirstSheet(book("未导入记录列表"));
    const auto& list = rejected.sheet(0);
    EXPECT_EQ(list.name(), "未导入记录列表");
    EXPECT_EQ(sheetRows(list, 9),
              "*商品编号|商品名称|规格型号|*单位代码|单位名称|*条形码|*零售价|*会员价|未导入原因"
              ";X99|无||01||6999|1|1|第3行，商品编号(第1列)[X99]不存在"
              ";B12|||02||6912|-1|1|第4行，零售价(第7列)小于零");
    EXPECT_EQ(list.find(2, 9)->style.fontSize, 9);
    EXPECT_NEAR(list.columnWidth(2), 30, 0.5);
    EXPECT_NEAR(list.columnWidth(9), 40, 0.5);
    // The rows line up as the source's columns do; the titles stand centred, the reasons to the left.
    struct Aligned {
        int row, col;
        workbook::HAlign h;
        workbook::VAlign v;
    };
    for (const Aligned& a : std::vector<Aligned>{{2, 2, workbook::HAlign::Right, workbook::VAlign::Top},
                                                 {3, 7, workbook::HAlign::Center, workbook::VAlign::Bottom},
                                                 {3, 1, workbook::HAlign::General, workbook::VAlign::Bottom},
                                                 {2, 9, workbook::HAlign::Left, workbook::VAlign::Bottom},
                                                 {1, 2, workbook::HAlign::Center, workbook::VAlign::Center}}) {
        EXPECT_EQ(list.find(a.row, a.col)->style.hAlign, a.h) << a.row << "," << a.col;
        EXPECT_EQ(list.find(a.row, a.col)->style.vAlign, a.v) << a.row << "," << a.col;
    }
    ASSERT_NE(list.findColumnStyle(2), nullptr);
    EXPECT_EQ(list.findColumnStyle(2)->hAlign, workbook::HAlign::Right) << "rows added later line up too";

    // The rows mended, the same file imports whole (the good row again,
    // harmlessly), and the row past the gap stays unread.
    sheet.setText(3, 1, "B12");
    sheet.setText(3, 4, "01");
    sheet.setText(4, 7, "1");
    filled.save(file);
    import(file, R"(
        expect title 提示
        expect dialog-contains 导入完成，共导入3行零售资料。
        expect dialog-contains 第5行没有商品编号，读到这一行为止：从第6行起的内容没有读入。
        answer OK
    )");
    EXPECT_EQ(
        rows("select FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice, FTradePrice from t_ItemPrice where FItemID "
             "in (10, 12) order by FItemID, FUnitID"),
        "10|901|6901|3.5|3|2.8;10|902|6902|40|38|33;10|903|6903|5|4.5|0;12|901|6999|1|1|0;12|902|6912|1|1|0");
}

TEST_F(ItemPriceWindow, ASaveThatFailsLeavesThePricesAsTheyWere) {
    // 150 new rows and a change of water's price, in two batches of work
    // rows; a rule of this account set refuses the price of item 220 when the
    // rows are set, after the change has been made.
    std::string items;
    for (int i = 0; i < 150; ++i)
        items += (i ? "," : "") + std::string("(") + std::to_string(100 + i) + ", 'N" + std::to_string(100 + i) +
                 "', '新品', 901, 9)";
    run("insert into t_ICItem (FItemID, FNumber, FName, FUnitID, FUnitGroupID) values " + items);
    shop_.db().exec(
        "create trigger t_no_seven before insert on t_ItemPrice when NEW.FSalePrice = 7 "
        "begin select raise(abort, '模拟的数据库故障'); end");
    workbook::Workbook filled;
    auto& sheet = filled.addSheet();
    for (int i = 0; i < 150; ++i) {
        const std::vector<std::string> cells{
            "N" + std::to_string(100 + i), "", "", "01", "", "69" + std::to_string(100 + i), i == 120 ? "7" : "1", "1"};
        for (int col = 1; col <= 8; ++col) sheet.setText(i + 2, col, cells[col - 1]);
    }
    for (const auto& [col, text] :
         std::vector<std::pair<int, std::string>>{{1, "P10"}, {4, "01"}, {6, "6901"}, {7, "9"}, {8, "8"}})
        sheet.setText(152, col, text);
    auto file = books_.path() / "many.xlsx";
    filled.save(file);
    const std::string before = rows("select * from t_ItemPrice order by FItemID, FUnitID");
    import(file, R"(
        expect dialog-contains 导入没有完成，没有导入任何数据。
        expect title 错误
        expect dialog-contains 模拟的数据库故障
        answer OK
    )");
    EXPECT_EQ(rows("select * from t_ItemPrice order by FItemID, FUnitID"), before);

    // Mended, the same rows are all saved, the last of them in a batch of their own.
    sheet.setText(122, 7, "8");
    filled.save(file);
    import(file, "expect dialog 导入完成，共导入151行零售资料。\nanswer OK");
    EXPECT_EQ(rows("select count(*), sum(FItemID), sum(FSalePrice + FVipPrice) from t_ItemPrice where FItemID >= 100"),
              "150|" + std::to_string(150 * 100 + 149 * 150 / 2) + "|307");
    EXPECT_EQ(rows("select FBarCode, FSalePrice from t_ItemPrice where FItemID = 220"), "69220|8");
    EXPECT_EQ(rows("select FSalePrice, FVipPrice, FTradePrice from t_ItemPrice where FItemID = 10 and FUnitID = 901"),
              "9|8|2.8");
}

TEST_F(ItemPriceWindow, AFileDialogThatFailsIsToldNotTakenForCancel) {
    // A front end whose file dialog cannot open; its other dialogs go to the script.
    struct NoFileDialog : ui::DialogHost {
        ui::DialogAnswer show(const ui::DialogRequest& r) override {
            if (r.kind == ui::DialogKind::OpenFile) automation::raise(75, "CommonDialog", "文件对话框打不开");
            return ui::app().askDriver(r);
        }
    };
    ui::Session s(R"(
        click cmdSelect
        expect title 错误
        expect dialog 文件对话框打不开
        answer OK
        expect txtFileName.Text ""
        click cmdExit
    )");
    ui::app().setDialogHost(std::make_shared<NoFileDialog>());
    show();
    EXPECT_TRUE(s.finished());
}

TEST_F(ItemPriceWindow, TheFileIsChosenOrTypedAndImportRefusesAMissingOne) {
    auto file = books_.path() / "chosen.xlsx";
    ui::Session s(
        "click cmdSelect\n"
        "expect title 导入\n"
        "answer Cancel\n"
        "expect txtFileName.Text \"\"\n"
        "set txtFileName \"   \"\n"
        "expect disabled cmdOK\n"
        "click cmdSelect\n"
        "answer \"" +
        file.string() +
        "\"\n"
        "expect txtFileName.Text \"" +
        file.string() +
        "\"\n"
        "expect enabled cmdOK\n"
        "click cmdOK\n"
        "expect dialog Excel文件不存在！\n"
        "answer OK\n"
        "expect focus txtFileName\n"
        "set txtFileName " +
        (books_.path() / "not-a-book.xlsx").string() +
        "\n"
        "click cmdExit\n");
    show();
    EXPECT_TRUE(s.finished());

    std::ofstream(books_.path() / "not-a-book.xlsx") << "plain text";
    import(books_.path() / "not-a-book.xlsx", R"(
        expect title 错误
        expect dialog-contains 所选文件不是Excel工作簿（.xlsx或.xls），或者已经损坏，没有导入任何数据。
        answer OK
    )");
}

TEST_F(ItemPriceWindow, AnEmptyExportStartsNoWorkbook) {
    run("update t_ICItem set FDeleted=1");
    ui::Session s(R"(
        click cmdExportOut
        answer 所有商品(A)
        expect dialog 无数据可导出！
        answer OK
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(std::filesystem::is_empty(books_.path()));
}

// The sales-bill window opens only when the inventory's start year is set
// and the inventory is initialised; both are asked at every call.
TEST_F(ItemPriceWindow, TheSalesBillWindowOpensOnlyAfterBothChecks) {
    struct Case {
        const char* currentYear;  // nullptr: no row
        const char* closed;       // nullptr: no row
        const char* expected;     // the message, or the form
    };
    const char* const kNoYear = "dialog 启用期间未设置，请到系统参数—业务参数中设置启用期间！";
    const char* const kNotOpen = "dialog 业务系统未完成初始化，请到初始化—业务初始化中启用业务系统！";
    for (const Case& c : {Case{nullptr, "1", kNoYear}, Case{"0", "1", kNoYear}, Case{"", "1", kNoYear},
                          Case{"abc", "1", kNoYear}, Case{"-2010", "1", kNoYear}, Case{"2010", nullptr, kNotOpen},
                          Case{"2010", "0", kNotOpen}, Case{"2010", "1", "form frmCreateSaleBill"}}) {
        run("delete from t_SystemProfile where FCategory='IC' and FKey in ('CurrentYear', 'ICClosed')");
        if (c.currentYear)
            run(std::string("insert into t_SystemProfile (FCategory, FKey, FValue) values ('IC', 'CurrentYear', '") +
                c.currentYear + "')");
        if (c.closed)
            run(std::string("insert into t_SystemProfile (FCategory, FKey, FValue) values ('IC', 'ICClosed', '") +
                c.closed + "')");
        bool form = std::string(c.expected).rfind("form", 0) == 0;
        ui::Session s(std::string("expect ") + c.expected + "\n" + (form ? "click cmdExit\n" : "answer OK\n"));
        automation::CreateObject("QelBusinessExchange.CreateSaleBill")->call("Show");
        EXPECT_TRUE(s.finished()) << (c.currentYear ? c.currentYear : "none") << "/" << (c.closed ? c.closed : "none");
        EXPECT_EQ(s.dialogs().size(), form ? 0u : 1u);
    }
    // The item price window asks nothing of the inventory.
    ui::Session s("expect form frmSaleInfoExport\nclick cmdExit\n");
    show();
    EXPECT_TRUE(s.finished());
}

}  // namespace
