// The item price form and reports from the host's menu and from
// "retail-host run", on the demo shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

// Each test here works on its own copy of the demo shop: it writes a script or a list of input
// lines, starts the real program through run(), then checks the exit status, the text left in
// `output` and the rows in the shop's database. The database is read directly, not through the
// program, so a save is proved by what was stored and not by what the program says.
class ItemPricesInTheHost : public hosttest::HostProgramTest {
protected:
    ItemPricesInTheHost() : HostProgramTest("retail-host-items") {}

    // GoogleTest builds a new fixture and calls this before each test, so the triggers and updates
    // one test puts into the shop are not there for the next.
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    // The stream is a temporary that ends with its statement, so the text is flushed and the file
    // closed before the path is handed to the program. Using a name twice in one test overwrites
    // the first script.
    std::string script(const std::string& name, const std::string& text) {
        auto p = dir.path() / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // Defined further down, after the free function reportCsvTotal that it calls.
    std::string discountsCsvTotal(const std::string& name, const std::string& checks);
    // The demo's mineral water (02.00007): two units, a saved price for one of them.
    std::vector<std::string> prices() {
        // The connection lives only for this call, so this helper holds none open while a test
        // runs the program.
        sqldb::Database db((shop / "data" / "retail.db").string());
        // Each row becomes one string, "unit barcode price", so tests can compare whole rows or
        // search for a part. The order by FUnitID keeps the positions stable between the lists
        // taken before and after a run.
        const auto r = db.query(
            "select p.FUnitID || ' ' || p.FBarCode || ' ' || cast(p.FSalePrice as text) from t_ItemPrice p "
            "join t_ICItem i on i.FItemID = p.FItemID where i.FNumber = '02.00007' order by p.FUnitID");
        std::vector<std::string> rows;
        for (size_t i = 0; i < r.rowCount(); ++i) rows.push_back(r.at(i, 0).toText());
        return rows;
    }
};

TEST_F(ItemPricesInTheHost, RunDrivesTheFormAndTheHostSavesTheRows) {
    auto before = prices();
    ASSERT_EQ(before.size(), 1u);
    // The numbers after Spread are column, then row: "edit Spread 3 2 ..." puts the barcode in
    // column 3 of row 2. Row 1 holds the one saved price, so filling row 2 adds a price and leaves
    // the first alone.
    std::string s = script("item.script", R"(
        expect form frmItem
        expect lblName.Caption 物料名称：矿泉水
        edit Spread 1 2 1
        edit Spread 3 2 6900000000077
        edit Spread 4 2 30
        click cmdOK
    )");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_TRUE(has("已保存物料 02.00007")) << output;
    auto after = prices();
    ASSERT_EQ(after.size(), 2u);
    // This relies on the added row's unit sorting after the saved one's. Comparing the whole
    // string shows that unit, barcode and price of the old row are all unchanged.
    EXPECT_EQ(after[0], before[0]);
    // Searching for a part leaves the unit id open and accepts the price as "30" or "30.0",
    // whichever way the database turns it into text.
    EXPECT_NE(after[1].find("6900000000077 30"), std::string::npos) << after[1];
}

TEST_F(ItemPricesInTheHost, ACancelledFormWritesNothingAndAnUnknownItemIsSaid) {
    auto before = prices();
    // The edit is what makes Cancel ask about saving; answering No must drop it.
    std::string s =
        script("cancel.script",
               "edit Spread 3 1 changed\nclick cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_EQ(prices(), before);
    // Status 2 tells an unknown item apart from a cancelled form, which ends with 0 above.
    EXPECT_EQ(run("run item NO-SUCH --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"),
              2)
        << output;
    EXPECT_TRUE(has("没有这个物料: NO-SUCH")) << output;
}

TEST_F(ItemPricesInTheHost, AFailedSaveIsShownAndTheFormComesBackWithTheRowsToRetry) {
    {
        sqldb::Database db((shop / "data" / "retail.db").string());
        // The trigger is on update because row 1 is already saved and is changed in place; a
        // trigger on insert would not see this save.
        db.exec(
            "create trigger NoBadBarcodes before update on t_ItemPrice when new.FBarCode = 'BAD' "
            "begin select raise(abort, 'no BAD barcodes'); end");
    }
    // The first OK is refused and the form must return with what was typed, the price now shown
    // with four decimals. Only the barcode is typed again, so a saved "GOOD 9.5" proves that the
    // price survived the failed save.
    std::string s = script("retry.script", R"(
        edit Spread 3 1 BAD
        edit Spread 4 1 9.5
        click cmdOK
        expect dialog-contains 没有保存物料 02.00007 的零售资料，可以再按确定重试。
        expect dialog-contains 详细信息:
        expect dialog-contains no BAD barcodes
        answer OK
        expect form frmItem
        expect cell Spread 3 1 BAD
        expect cell Spread 4 1 9.5000
        edit Spread 3 1 GOOD
        click cmdOK
    )");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_TRUE(has("已保存物料 02.00007")) << output;
    auto after = prices();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].find("GOOD 9.5"), std::string::npos) << after[0];
}

// A save of two rows of which the database refuses one keeps neither: the
// changed row stays as it was saved before.
TEST_F(ItemPricesInTheHost, ASaveWithOneRowRefusedKeepsNothing) {
    auto before = prices();
    ASSERT_EQ(before.size(), 1u);
    {
        sqldb::Database db((shop / "data" / "retail.db").string());
        // This one fires on insert, so changing row 1 passes and only the new row 2 is refused. In
        // SQLite raise(abort) undoes just the failing statement and leaves the transaction's
        // earlier changes standing, so the host itself has to roll back the change to row 1.
        db.exec(
            "create trigger NoBadBarcodes before insert on t_ItemPrice when new.FBarCode = 'BAD' "
            "begin select raise(abort, 'no BAD barcodes'); end");
    }
    // After the refusal the form still counts as changed, so Cancel asks again and No ends the run
    // without another try at saving.
    std::string s = script("half.script", R"(
        edit Spread 3 1 CHANGED
        edit Spread 1 2 1
        edit Spread 3 2 BAD
        edit Spread 4 2 30
        click cmdOK
        expect dialog-contains 没有保存物料 02.00007 的零售资料，可以再按确定重试。
        expect dialog-contains no BAD barcodes
        answer OK
        expect form frmItem
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"),
              0)
        << output;
    // Had row 1 been kept when row 2 was refused, its barcode would read CHANGED here.
    EXPECT_EQ(prices(), before);
}

TEST_F(ItemPricesInTheHost, TheMenuOpensTheFormAReportAndSurvivesFunctionsNotBuilt) {
    // The menu and the windows it opens read the same stream of lines, so the order matters: "i"
    // and the number go to the menu, the following "expect" and "close" to the form, and the next
    // line to the menu again. A window left open would take the lines meant for the menu.
    std::string input =
        "demo\nPa55-w0rd!\n"
        "i\n02.00007\nexpect form frmItem\nclose\n"  // the item form, closed
        "rpt10801\nexpect form frmFilter10801\n"     // a report: its filter form, cancelled
        "click VyxRptFilter Cancel\n"
        "20080210\nexpect form frmSaleInfoExport\nclick cmdExit\n"  // the item price window, closed
        "20080104\nanswer OK\n"                                     // a host bill
        "q\n";
    ASSERT_EQ(run("--shop '" + shop.string() + "'", input), 0) << output;
    EXPECT_TRUE(has("rpt10801  零售流水")) << output;
    EXPECT_TRUE(has("1070002")) << output;
    // The exit status alone is not enough here: the test also fails if "!!" appears anywhere in
    // the output.
    EXPECT_EQ(output.find("!!"), std::string::npos) << output;
}

TEST_F(ItemPricesInTheHost, UnknownReportsAreRefusedWithoutALogRowAndHostWindowRequestsCanBeFound) {
    // Three ways to be wrong: a number no report has, a real number with a letter after it, and
    // the prefix without a number. The second must not be taken for rpt10801.
    std::string input =
        "demo\nPa55-w0rd!\n"
        "rpt99999\nrpt10801x\nRPT\n"  // no such report
        "4\nanswer OK\n"              // a host bill: recorded
        "requests\nq\n";
    ASSERT_EQ(run("--shop '" + shop.string() + "'", input), 0) << output;
    EXPECT_TRUE(has("没有这个报表: rpt99999")) << output;
    EXPECT_TRUE(has("没有这个报表: rpt10801x")) << output;
    EXPECT_TRUE(has("没有这个报表: RPT")) << output;
    EXPECT_TRUE(has("已将这次打开请求记入宿主日志")) << output;
    EXPECT_TRUE(has("demo  bill  1070002")) << "the requests command shows it: " << output;
    sqldb::Database db((shop / "data" / "retail.db").string());
    auto rows = [&](const char* where) {
        return db.query(std::string("select count(*) from t_HostLog where ") + where).at(0, 0).toInteger();
    };
    // SQLite's like ignores the case of ASCII letters by default, so a row logged as "rpt..."
    // would be counted too.
    EXPECT_EQ(rows("FFunctionID like 'RPT%'"), 0);
    EXPECT_EQ(rows("FSource = 2 and FFunctionID = 'bill' and FDescription like '1070002%'"), 1);
}

// The column `caption` of the last line of a CSV export (the report's total).
std::string reportCsvTotal(const fs::path& csv, const std::string& caption) {
    const auto lines = hosttest::csvTable(csv);
    if (lines.size() < 2) return "<no rows>";
    const auto& header = lines.front();
    const auto& last = lines.back();
    // Bounded by both lines, since the last may be shorter than the header; a caption beyond its
    // end is answered as a missing column.
    for (size_t i = 0; i < header.size() && i < last.size(); ++i)
        if (header[i] == caption) return last[i];
    return "<no column " + caption + ">";
}

TEST_F(ItemPricesInTheHost, RunOpensAReportInTheViewer) {
    // The promotion query over the demo's whole period: the filter form,
    // the rows in the viewer, a CSV export whose total is the sum of the
    // promoted sale lines.
    const std::string first = one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const std::string last = one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const fs::path csv = dir.path() / "promotions.csv";
    // The times stretch the period from the start of the first day to the last second of the last,
    // so the report and the undated query below cover the same sales.
    std::string s = script("report.script",
                           "expect form frmFilter10808\n"
                           "set DtpBDate \"" +
                               first +
                               " 00:00:00\"\n"
                               "set DtpEDate \"" +
                               last +
                               " 23:59:59\"\n"
                               "click VyxRptFilter OK\n"
                               "expect form frmReportView\n"
                               "expect lblName 促销销售查询表\n"
                               "click cmdExport\nanswer \"" +
                               csv.string() +
                               "\"\n"
                               "expect dialog-contains 已引出到\nanswer OK\n"
                               "click cmdClose\n");
    ASSERT_EQ(run("run rpt10808 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 0)
        << output;
    // Lines with FSellWay 'B' are subtracted: 100 and 30 sold with a 'B' line of 20 give "110.00".
    // The fixed two decimals let the sum be compared with the CSV cell as text.
    EXPECT_EQ(reportCsvTotal(csv, "销售金额"),
              one("select printf('%.2f', sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end)) from "
                  "T_Pos_SaleList where FDiscountType in ('促销特价', '促销折扣')"));
    EXPECT_EQ(run("run rpt10801x --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 2)
        << output;
    EXPECT_TRUE(has("没有这个报表: rpt10801x")) << output;
    sqldb::Database db((shop / "data" / "retail.db").string());
    EXPECT_EQ(db.query("select count(*) from t_HostLog where FFunctionID = 'RPT10808'").at(0, 0).toInteger(), 1);
}

// The discounted sales of the demo's whole period (one branch, or all when
// `branch` is empty), as the report's CSV total shows them.
std::string discountedSalesSql(const std::string& branch) {
    // An empty branch leaves the condition off; otherwise it is added to the where clause, so both
    // forms add up the same kinds of discount.
    return "select printf('%.2f', sum(case FSellWay when 'B' then -FSaleMoney else FSaleMoney end)) from "
           "T_Pos_SaleList where FDiscountType in ('单品折扣', '整单折扣')" +
           (branch.empty() ? std::string() : " and FBranchNo = '" + branch + "'");
}

// Runs the cashier discount report over the demo's whole period, sum only,
// with `checks` as the script's first lines on the filter form, and answers
// the CSV export's sales total.
std::string ItemPricesInTheHost::discountsCsvTotal(const std::string& name, const std::string& checks) {
    const std::string first = one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const std::string last = one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const fs::path csv = dir.path() / (name + ".csv");
    // The lines in `checks` run while the filter form is still open. Each must end with a newline,
    // because the next command is joined on directly.
    std::string s = script(name + ".script", "expect form frmFilter10809\n" + checks + "set DtpBDate \"" + first +
                                                 " 00:00:00\"\nset DtpEDate \"" + last +
                                                 " 23:59:59\"\n"
                                                 "click chkShowSumOnly\n"
                                                 "click VyxRptFilter OK\n"
                                                 "expect lblName 收银员让利查询表\n"
                                                 "click cmdExport\nanswer \"" +
                                                 csv.string() + "\"\nanswer OK\nclick cmdClose\n");
    // A failed run answers its output in place of a total, so the caller's comparison prints what
    // went wrong.
    if (run("run rpt10809 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n") != 0)
        return "<the run failed>\n" + output;
    return reportCsvTotal(csv, "销售金额");
}

TEST_F(ItemPricesInTheHost, CashierDiscountsShowOnlyTheBranchesTheUserMaySee) {
    // Branch rights in force: the demo user is granted the first branch only.
    const std::string user = one("select FUserID from t_User where FName = 'demo'");
    const std::string branch = one("select min(FBranchNo) from T_Pos_SaleList");
    exec("update t_BaseDataItem set FRightUserID = '" + user + "' where FItemClassID = 46");
    // Rights are cleared on every branch with sales before one is granted; the other way round,
    // the clearing would wipe out the grant.
    exec("update t_Stock set FRightUserID = '' where FItemID in (select FBranchId from T_Pos_SaleList)");
    exec("update t_Stock set FRightUserID = '" + user +
         "' where FItemID in (select FBranchId from T_Pos_SaleList "
         "where FBranchNo = '" +
         branch + "')");
    EXPECT_EQ(discountsCsvTotal("discounts", ""), one(discountedSalesSql(branch)));
}

TEST_F(ItemPricesInTheHost, AtABranchTheFilterHidesTheBranchRowAndKeepsToTheShopsOwnNumber) {
    // The account set of a branch shop: the filter form hides the branch
    // boxes, and both branch keys hold the shop's own number, so the report
    // shows that branch's sales only.
    const std::string branch = one("select max(FBranchNo) from T_Pos_SaleList");
    exec("update t_SystemProfile set FValue = '" + branch + "' where FCategory = 'IC' and FKey = 'g_branch_no'");
    // An update that matches no row is not an error, so this makes sure the setting exists and
    // took the value before the report is judged by it.
    ASSERT_EQ(one("select FValue from t_SystemProfile where FCategory = 'IC' and FKey = 'g_branch_no'"), branch);
    const std::string total =
        discountsCsvTotal("branch-discounts", "expect hidden txtItem(0)\nexpect hidden txtItem(1)\n");
    EXPECT_EQ(total, one(discountedSalesSql(branch)));
    // Shows that the demo has discounted sales elsewhere that change the total; without it, the
    // check above could pass with the branch ignored.
    EXPECT_NE(total, one(discountedSalesSql("")));
}

TEST_F(ItemPricesInTheHost, TheItemIsFoundByPartOfItsNameOrItsBarcode) {
    // Part of a name matches several items, so "1" picks from the list; a barcode matching one
    // item opens the form with no choice to make, and an unknown text returns to the menu.
    std::string input =
        "demo\nPa55-w0rd!\n"
        "i 矿泉\n1\nexpect lblName.Caption 物料名称：矿泉水\nclose\n"  // three match: chosen from the list
        "i\n6900000000078\nexpect form frmItem\nclose\n"               // one barcode: opened at once
        "i no-such-thing\n"
        "q\n";
    sqldb::Database db((shop / "data" / "retail.db").string());
    // Puts the barcode on the item's saved price before the program starts, so the search above
    // has exactly that value to find.
    db.exec(
        "update t_ItemPrice set FBarCode = '6900000000078' where FItemID = (select FItemID from t_ICItem where "
        "FNumber = '02.00007')");
    // A name that would retitle and clear the terminal if it were printed as it stands.
    db.run("update t_ICItem set FName = ? where FNumber = '02.00035'",
           std::vector<sqldb::Value>{"\x1b]0;owned\x07\x1b[2J优选矿泉水"});
    ASSERT_EQ(run("--shop '" + shop.string() + "'", input), 0) << output;
    EXPECT_TRUE(has("1  02.00007  矿泉水")) << output;
    // The doubled backslashes stand for one printed backslash: each control byte must appear as
    // visible text such as \x1b, with the rest of the name unchanged.
    EXPECT_TRUE(has("2  02.00035  \\x1b]0;owned\\x07\\x1b[2J优选矿泉水")) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no control character reaches the terminal";
    EXPECT_TRUE(has("没有找到物料: no-such-thing")) << output;
    EXPECT_EQ(output.find("!!"), std::string::npos) << output;
}

}  // namespace
