// The POS bill exchange in the host program, scripted on the demo shop: the
// current period's POS sales become bills per date, terminal and direction,
// and a second run finds nothing; the gift run finds no redemptions of goods.
#include <gtest/gtest.h>

#include <fstream>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

class BillExchangeInTheHost : public hosttest::HostProgramTest {
protected:
    BillExchangeInTheHost() : HostProgramTest("retail-host-exchange") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    int runFunction(const std::string& function, const std::string& text) {
        auto p = dir.path() / "exchange.script";
        std::ofstream(p) << text;
        return run("run " + function + " --script '" + p.string() + "' " + shopArgument() + " --user demo",
                   "Pa55-w0rd!\n");
    }
    std::string rows(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        auto r = db.execute(sql);
        auto* set = r.lastResultSet();
        std::string out;
        for (size_t i = 0; set && i < set->rowCount(); ++i) {
            if (i) out += ";";
            for (size_t c = 0; c < set->columnCount(); ++c) out += (c ? "|" : "") + set->at(i, c).toText();
        }
        return out;
    }
};

TEST_F(BillExchangeInTheHost, PosSalesOfThePeriodBecomeBillsOnceAndStockFollows) {
    const std::string periodStart = rows(
        "select substr(p.FStartDate, 1, 10) from t_PeriodDate p where p.FYear = (select cast(FValue as int) from "
        "t_SystemProfile where FCategory='IC' and FKey='CurrentYear') and p.FPeriod = (select cast(FValue as int) from "
        "t_SystemProfile where FCategory='IC' and FKey='CurrentPeriod')");
    ASSERT_FALSE(periodStart.empty());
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
    const std::string netSold = rows(
        "select sum(case when FSellWay='B' then -FSaleQty else FSaleQty end) from "
        "T_Pos_SaleList where FOperDate >= '" +
        periodStart + "'");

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
    EXPECT_EQ(rows("select printf('%.4f', sum(FQty)) from ICInventory"),
              rows("select printf('%.4f', " + stockBefore + " - " + netSold + ")"));
    EXPECT_EQ(rows("select count(*) from ICInventory where FQty < 0"), "0");
    EXPECT_EQ(rows("select count(*) from ICSale where FFromPos=1 and FHookStatus=2"),
              rows("select count(*) from ICStockBill where FTranType=21 and FRelateInvoiceID<>0"));
}

TEST_F(BillExchangeInTheHost, TheGiftRunFindsNoRedemptionOfGoodsInTheDemo) {
    ASSERT_EQ(runFunction("20100109", R"(
        expect form frmCreateOtherOutBill
        pick cmbDept 门店销售部
        click cmdRun
        expect dialog 确定要按当前设置生成其他出库单吗？
        answer Yes
        expect dialog 无数据需要生成相应单据！
        answer OK
        click cmdExit
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select count(*) from ICStockBill where FTranType=29"), "0");
}

}  // namespace
