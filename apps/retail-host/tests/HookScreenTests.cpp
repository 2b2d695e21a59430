// The invoice hooking screen in the host program, scripted on the demo shop:
// a purchase invoice hooked with two receipts and an expense invoice,
// shown, unhooked; a group number that is none refused at its box.
#include <gtest/gtest.h>

#include <fstream>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

class HookScreenInTheHost : public hosttest::HostProgramTest {
protected:
    HookScreenInTheHost() : HostProgramTest("retail-host-hook") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    int runScreen(const std::string& text) {
        auto p = dir.path() / "hook.script";
        std::ofstream(p) << text;
        return run("run hook --script '" + p.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n");
    }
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

TEST_F(HookScreenInTheHost, PurchaseInvoiceHookedWithTwoReceiptsShownAndUnhooked) {
    ASSERT_EQ(runScreen(R"(
        expect form frmHook
        pick cboHookType 采购发票
        set txtInvoice HK-PI-001
        click cmdOpen
        expect lblMessage "发票 HK-PI-001：候选单据 2 张，关联单据分录 0 条，连属费用发票 0 张，可选费用发票 1 张"
        set txtInvoiceEntries 1:4
        set txtBillEntries HK-IN-001:1:4
        set txtExpenses HK-EX-001
        click cmdCheck
        expect lblMessage 检查通过，可以钩稽
        click cmdHook
        expect lblMessage "已钩稽，钩稽组 1：HK-PI-001"
        expect lvCandidates "1 rows"
        click cmdShowGroup
        expect lblMessage "钩稽组 1：3 行"
        set txtInvoiceEntries 1:6
        set txtBillEntries HK-IN-002:1:6
        set txtExpenses ""
        click cmdHook
        expect lblMessage "已钩稽，钩稽组 2：HK-PI-001"
        click cmdClose
    )"),
              0)
        << output;
    // 4 of 10 at 100 is 40.00, partly hooked; the 6 more take the remaining 60.00 and complete the entry.
    EXPECT_EQ(rows("select r.FGroupNo, r.FIBTag, r.FIBNo, r.FHookAmount from ICHookRelations r order by 1, 2"),
              "1|0|HK-PI-001|40;1|1|HK-IN-001|40;1|2|HK-EX-001|15;2|0|HK-PI-001|60;2|1|HK-IN-002|60");
    EXPECT_EQ(rows("select e.FAllHookQTY, e.FHookStatus, p.FHookStatus, p.FHookInterID from ICPurchaseEntry e "
                   "inner join ICPurchase p on p.FInterID=e.FInterID where p.FBillNo='HK-PI-001'"),
              "10|2|2|2");

    ASSERT_EQ(runScreen(R"(
        set txtInvoice HK-PI-001
        click cmdOpen
        expect lblMessage "发票 HK-PI-001：候选单据 0 张，关联单据分录 0 条，连属费用发票 0 张，可选费用发票 0 张"
        set txtGroup 2
        click cmdUnhook
        expect lblMessage "已反钩稽，钩稽组 2"
        click cmdUnhook
        expect lblMessage "该组钩稽关系被别人反钩稽，不能进行[反钩稽]"
        set txtGroup 1
        click cmdRemoveExpenses
        expect lblMessage "已反补充钩稽，钩稽组 1"
        click cmdOpen
        set txtExpenses HK-EX-001
        click cmdAddExpenses
        expect lblMessage "已补充钩稽 1 张费用发票"
        click cmdOpen
        set txtExpenses ""
        set txtInvoiceEntries 1:6
        set txtBillEntries HK-IN-002:1:5
        click cmdHook
        expect dialog-contains "差异数量: -1"
        answer No
        expect lblMessage 未钩稽：数量不一致
        click cmdHook
        expect dialog-contains "请确认是否钩稽"
        answer Yes
        expect lblMessage "已钩稽，钩稽组 2：HK-PI-001"
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_EQ(
        rows("select r.FGroupNo, r.FIBTag, r.FIBNo, r.FHookQty, r.FHookAmount from ICHookRelations r order by 1, 2"),
        "1|0|HK-PI-001|4|40;1|1|HK-IN-001|4|40;1|2|HK-EX-001|0|15;2|0|HK-PI-001|6|60;2|1|HK-IN-002|5|50");
    EXPECT_EQ(rows("select e.FAllHookQTY, e.FHookStatus, p.FHookInterID from ICPurchaseEntry e inner join ICPurchase p "
                   "on p.FInterID=e.FInterID where p.FBillNo='HK-PI-001'"),
              "10|2|2");
    EXPECT_EQ(rows("select FGroupNo, FDoSwitch from t_SaleCreditAdjust order by FID"), "1|1;2|1;2|0;2|1");
}

// A sales invoice (style 101) finds the sales-out bill of style 100 made for
// it; after a hook or an unhook the lists are read again: the fully hooked
// bill is no longer offered, and is offered again once unhooked.
TEST_F(HookScreenInTheHost, SalesInvoiceHookedWithItsSalesOutBill) {
    ASSERT_EQ(runScreen(R"(
        expect form frmHook
        pick cboHookType 销售发票
        set txtInvoice HK-SI-001
        click cmdOpen
        expect lblMessage "发票 HK-SI-001：候选单据 1 张，关联单据分录 0 条，连属费用发票 0 张，可选费用发票 0 张"
        expect lvCandidates "1 rows"
        set txtInvoiceEntries 1:5
        set txtBillEntries HK-OUT-001:1:5
        click cmdHook
        expect lblMessage "已钩稽，钩稽组 1：HK-SI-001"
        expect lvCandidates "0 rows"
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select r.FIBTag, r.FIBNo, r.FHookQty from ICHookRelations r order by 1"),
              "0|HK-SI-001|5;1|HK-OUT-001|5");
    EXPECT_EQ(
        rows("select e.FAllHookQTY, s.FHookInterID from ICSaleEntry e inner join ICSale s on s.FInterID=e.FInterID "
             "where s.FBillNo='HK-SI-001'"),
        "5|1");

    ASSERT_EQ(runScreen(R"(
        pick cboHookType 销售发票
        set txtInvoice HK-SI-001
        click cmdOpen
        expect lvCandidates "0 rows"
        set txtGroup 1
        click cmdUnhook
        expect lblMessage "已反钩稽，钩稽组 1"
        expect lvCandidates "1 rows"
        click cmdClose
    )"),
              0)
        << output;
}

// A group is a number: a text that is none is refused at its box, which
// keeps the number it had, and nothing is asked of the hooking service.
TEST_F(HookScreenInTheHost, AGroupThatIsNoNumberIsRefusedAtItsBox) {
    ASSERT_EQ(runScreen(R"(
        expect form frmHook
        set txtGroup 一
        expect dialog “一”不是数字，【钩稽组】需要输入数字。
        answer OK
        expect txtGroup 0
        click cmdShowGroup
        expect lblMessage "钩稽组 0：0 行"
        click cmdClose
    )"),
              0)
        << output;
}

// What the hooking tier refuses names the field the screen shows, and a
// shop that cannot be written is told by its cause, the engine's words only
// as the detail under it.
TEST_F(HookScreenInTheHost, ARefusedQuantityNamesItsFieldAndAReadOnlyShopIsToldByItsCause) {
    const std::string open = R"(
        pick cboHookType 采购发票
        set txtInvoice HK-PI-001
        click cmdOpen
        set txtBillEntries HK-IN-001:1:4
    )";
    ASSERT_EQ(runScreen(open + "set txtInvoiceEntries 1:1e20\nclick cmdHook\nread lblMessage\nclick cmdClose\n"), 0)
        << output;
    EXPECT_TRUE(has("lblMessage = 传入的值不是数字，不能使用：【钩稽数量】“1e20”")) << output;

    makeShopReadOnly();
    ASSERT_EQ(runScreen(open + "set txtInvoiceEntries 1:4\nclick cmdHook\nread lblMessage\nclick cmdClose\n"), 0)
        << output;
    makeShopWritable();
    EXPECT_TRUE(has("lblMessage = 数据库只能读、不能写：")) << output;
    EXPECT_EQ(rows("select count(*) from ICHookRelations"), "0");
}

}  // namespace
