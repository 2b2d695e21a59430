// The POS bill exchange in the host program, scripted on the demo shop: the
// current period's POS sales become bills per date, terminal and direction,
// and a second run finds nothing; the gift run finds no redemptions of goods;
// item prices go out to a workbook and one changed price comes back in.
#include <gtest/gtest.h>

#include <fstream>

#include "HostProgramTest.h"
#include "sqldb/Database.h"
#include "workbook/Reading.h"
#include "workbook/Workbook.h"

namespace {

// Each test gets fresh demo settings and its own copy of the shop, then drives the host with a
// script and judges the result by reading the shop's database or the workbooks written. Expected
// values are queried before the host runs, because the run changes the tables they come from.
class BillExchangeInTheHost : public hosttest::HostProgramTest {
protected:
    BillExchangeInTheHost() : HostProgramTest("retail-host-exchange") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    // The script file is rewritten on each call, so one test can run the host several times. The
    // temporary stream closes at the end of its statement, which puts the whole text on disk
    // before the host opens it. The password goes in as input, not on the command line.
    int runFunction(const std::string& function, const std::string& text) {
        auto p = dir.path() / "exchange.script";
        std::ofstream(p) << text;
        return run("run " + function + " --script '" + p.string() + "' " + shopArgument() + " --user demo",
                   "Pa55-w0rd!\n");
    }
    // Columns are joined by "|" and rows by ";" with no trailing separator, so (1, a) and (2, b)
    // give "1|a;2|b". A single value comes back bare, which lets the tests splice it into later
    // SQL or into a script. The database is opened afresh per call, after the host has finished.
    std::string rows(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        const auto set = db.query(sql);
        std::string out;
        for (size_t i = 0; i < set.rowCount(); ++i) {
            if (i) out += ";";
            for (size_t c = 0; c < set.columnCount(); ++c) out += (c ? "|" : "") + set.at(i, c).toText();
        }
        return out;
    }
};

TEST_F(BillExchangeInTheHost, PosSalesOfThePeriodBecomeBillsOnceAndStockFollows) {
    const std::string periodStart = rows(
        "select substr(p.FStartDate, 1, 10) from t_PeriodDate p where p.FYear = (select cast(FValue as int) from "
        "t_SystemProfile where FCategory='IC' and FKey='CurrentYear') and p.FPeriod = (select cast(FValue as int) from "
        "t_SystemProfile where FCategory='IC' and FKey='CurrentPeriod')");
    // The date bounds all the sales queries below, so the test stops here if the current year and
    // period match no row.
    ASSERT_FALSE(periodStart.empty());
    // A flow number holding both sales and returns ('B') gives two rows, one per direction. The
    // earliest operation date of each row decides which day's bill it is counted under, and the
    // first two characters of the flow number separate the terminals.
    const std::string tickets =
        "(select FFlowNo, case when FSellWay='B' then -1 else 1 end as FDir, min(FOperDate) as "
        "FFirst, count(*) as FRows from T_Pos_SaleList where FOperDate >= '" +
        periodStart + "' group by FFlowNo, FDir)";
    // One bill per day, terminal and direction (the demo's groups stay far below 500 rows).
    const std::string bills = rows(
        "select count(*) from (select distinct substr(FFirst, 1, 10), substr(FFlowNo, 1, 2), "
        "FDir from " +
        tickets + ")");
    const std::string stockBefore = rows("select sum(FQty) from ICInventory");
    // Returns count as negative: five pieces sold and two brought back make 3, the amount by which
    // stock must fall.
    const std::string netSold = rows(
        "select sum(case when FSellWay='B' then -FSaleQty else FSaleQty end) from "
        "T_Pos_SaleList where FOperDate >= '" +
        periodStart + "'");

    // The raw string is interrupted to insert the computed bill count, so the success message must
    // match it exactly. The second click on cmdRun repeats the same settings and must end in the
    // "no data" message, which shows that tickets already billed are left out.
    ASSERT_EQ(runFunction("20080202", R"(
        expect form frmCreateSaleBill
        pick cmbDept 门店销售部
        # the demo user is no bill maker (t_User ids from 16394): the account set's administrator is
        pick cmbUser 0
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer Yes
        expect dialog "成功生成单据！共生成 [)" +
                                          bills + R"(] 张单据。"
        answer OK
        click cmdRun
        answer Yes
        expect dialog 无数据需要生成相应单据！
        answer OK
        click cmdExit
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select count(*) from ICStockBill where FTranType=21 and FDeptID=301 and FSupplyID=101"), bills);
    // Every ticket of the period is recorded once per direction.
    EXPECT_EQ(rows("select count(distinct FFlowNo || '/' || FBillNo) from T_Pos_Build_Bill"),
              rows("select count(*) from " + tickets));
    // Both sides are rounded to four decimals and compared as text, so tiny floating-point
    // differences between the two sums don't fail the test.
    EXPECT_EQ(rows("select printf('%.4f', sum(FQty)) from ICInventory"),
              rows("select printf('%.4f', " + stockBefore + " - " + netSold + ")"));
    EXPECT_EQ(rows("select count(*) from ICInventory where FQty < 0"), "0");
    // The invoices marked as coming from the POS must be as many as the type 21 bills that refer
    // to an invoice.
    EXPECT_EQ(rows("select count(*) from ICSale where FFromPos=1 and FHookStatus=2"),
              rows("select count(*) from ICStockBill where FTranType=21 and FRelateInvoiceID<>0"));
}

TEST_F(BillExchangeInTheHost, TheGiftRunIssuesTheDemosRedemptionsOnce) {
    // The demo's members redeem gifts during the sales; the run issues them
    // from stock, and a second run finds nothing left to issue.
    ASSERT_NE(rows("select count(*) from T_Pos_VipGiftList where flag = '2' and FFlag = 0"), "0");
    // The success message is matched only in part because the number of bills isn't computed
    // beforehand. The checks after the run only require that some bills and some issued
    // redemptions exist.
    ASSERT_EQ(runFunction("20100109", R"(
        expect form frmCreateOtherOutBill
        pick cmbDept 门店销售部
        click cmdRun
        expect dialog 确定要按当前设置生成其他出库单吗？
        answer Yes
        expect dialog-contains 成功生成单据！
        answer OK
        click cmdRun
        answer Yes
        expect dialog 无数据需要生成相应单据！
        answer OK
        click cmdExit
    )"),
              0)
        << output;
    EXPECT_NE(rows("select count(*) from ICStockBill where FTranType=29"), "0");
    EXPECT_NE(rows("select count(*) from T_Pos_VipGiftList where flag = '2' and FFlag = 1"), "0");
}

TEST_F(BillExchangeInTheHost, ItemPricesGoOutToAWorkbookAndOneChangedPriceComesBackIn) {
    const auto books = dir.path() / "books";
    // Appending keeps the demo settings that SetUp wrote. It must happen before the host starts,
    // since the export folder is taken from this file.
    std::ofstream(settingsFile(), std::ios::app)
        << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ExportFolder\"=\"" << books.string() << "\"\n";
    ASSERT_EQ(runFunction("20080210", R"(
        expect form frmSaleInfoExport
        click cmdTemplate
        expect dialog-contains 零售资料导入模板.xlsx
        answer OK
        click cmdExportOut
        answer 已设置零售资料商品(B)
        expect dialog-contains 零售资料.xlsx
        answer OK
        click cmdExit
    )"),
              0)
        << output;
    EXPECT_EQ(workbook::readFirstSheet(books / "零售资料导入模板.xlsx").sheet(0).text(1, 6), "*条形码");
    // The export is kept as an editable workbook, because its first data row is changed and saved
    // again further down.
    auto exported = workbook::readFirstSheet(books / "零售资料.xlsx");
    auto& sheet = exported.sheet(0);
    // An item counts once for each unit of its group that has a price, so an item priced by piece
    // and by box makes two rows. Deleted items don't count.
    const std::string priced = rows(
        "select count(*) from t_ICItem A inner join t_MeasureUnit B on A.FUnitGroupID=B.FUnitGroupID inner join "
        "t_ItemPrice C on A.FItemID=C.FItemID and C.FUnitID=B.FItemID where A.FDeleted=0");
    // Row 1 holds the headings, so a last row of 41 means 40 prices.
    ASSERT_EQ(std::to_string(sheet.lastRow() - 1), priced);
    ASSERT_GT(sheet.lastRow(), 1);

    // The first row's retail price changes; importing the sheet changes that price and nothing else.
    const std::string number = sheet.text(2, 1), unit = sheet.text(2, 4);
    // The condition excludes only the pair of item and unit, so the same item's prices in other
    // units are still watched. The fixed order makes the texts before and after comparable.
    const std::string others =
        "select P.FItemID, P.FUnitID, P.FBarCode, P.FSalePrice, P.FVipPrice from t_ItemPrice P "
        "inner join t_ICItem I on I.FItemID=P.FItemID inner join t_MeasureUnit U on "
        "U.FItemID=P.FUnitID where not (I.FNumber='" +
        number + "' and U.FNumber='" + unit + "') order by 1, 2";
    const std::string before = rows(others);
    sheet.setNumber(2, 7, 12345.5);
    // Saving under a new name leaves the exported file as it was and gives the import a file of
    // its own.
    exported.save(books / "changed.xlsx");
    ASSERT_EQ(runFunction("20080210", "set txtFileName \"" + (books / "changed.xlsx").string() +
                                          "\"\nclick cmdOK\nanswer OK\nclick cmdExit\n"),
              0)
        << output;
    EXPECT_EQ(rows("select P.FSalePrice from t_ItemPrice P inner join t_ICItem I on I.FItemID=P.FItemID inner join "
                   "t_MeasureUnit U on U.FItemID=P.FUnitID where I.FNumber='" +
                   number + "' and U.FNumber='" + unit + "'"),
              "12345.5");
    // This catches an import that touches further rows, which the check of the one price would
    // miss.
    EXPECT_EQ(rows(others), before);
}

}  // namespace
