// The two bill-generation forms as the console opens them, driven by a
// script: the checks, the shortage list, the run and its messages, and the
// remembered choices; the shortage list keeping its buttons and grid in place
// as its window is resized.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "ExchangeFixture.h"
#include "automation/Object.h"
#include "frmList.h"
#include "modPublic.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "system/SettingsStore.h"
#include "testsupport/StagedScript.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Session.h"

namespace {

// The inventory's current period: May 2024.
const char* const kPeriod = R"(
update t_SystemProfile set FValue='2024' where FCategory='IC' and FKey='CurrentYear';
update t_SystemProfile set FValue='5' where FCategory='IC' and FKey='CurrentPeriod';
delete from t_PeriodDate where FYear=2024 and FPeriod=5;
insert into t_PeriodDate (FYear, FPeriod, FStartDate, FEndDate) values (2024, 5, '2024-05-01', '2024-05-31');
)";

class SaleBillForm : public exchangetest::ExchangeTest {
protected:
    SaleBillForm() : ExchangeTest(std::string(exchangetest::kSaleDay) + kPeriod) {}
    void show(const char* progId = "QelBusinessExchange.CreateSaleBill") {
        automation::CreateObject(progId)->call("Show");
    }
};

TEST_F(SaleBillForm, ChecksTheChoicesListsTheShortageAndWritesTheBills) {
    run("update ICInventory set FQty=1 where FItemID=12");
    ui::Session s(R"(
        expect form frmCreateSaleBill
        expect txtPeriod.Text 2024年第5期
        expect txtCust.Text 零售客户
        expect cmbSaleType.Text 现销
        set dtpStart 2024-04-30
        set dtpEnd 2024-05-02
        click cmdRun
        expect dialog 起始日期必须为期间起始日期(2024-05-01)之后的日期！
        answer OK
        set dtpStart 2024-05-03
        click cmdRun
        expect dialog 截止日期不能小于起始日期！
        answer OK
        set dtpStart 2024-05-02
        click cmdRun
        expect dialog 请选择部门！
        answer OK
        pick cmbDept 门店部
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer No
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer Yes
        expect form frmList
        expect lblTip.Caption 系统不允许负库存出库，以下货品库存不足，请通知采购及时入库!
        expect cell fpList 1 1 一店仓
        expect cell fpList 3 1 饼干
        expect cell fpList 6 1 2.00
        expect cell fpList 8 1 1.00
        click cmdOK
        expect form frmCreateSaleBill
        click cmdExit
    )");
    show();
    // Nothing was written while the list stood in the way.
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");

    run("update ICInventory set FQty=20 where FItemID=12");
    s.script(R"(
        expect form frmCreateSaleBill
        set dtpStart 2024-05-02
        set dtpEnd 2024-05-02
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer Yes
        expect dialog "成功生成单据！共生成 [3] 张单据。"
        answer OK
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer Yes
        expect dialog 无数据需要生成相应单据！
        answer OK
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select count(*), sum(FROB) from ICStockBill where FTranType=21 and FDeptID=600 and FSupplyID=500"),
              "3|1");
    // The department is remembered for every user.
    EXPECT_EQ(rows("select FKey, FValue from ICClassUserProfile where FUserID=0 and FSection='RetailPosToSaleBill' "
                   "order by FKey"),
              "Customer|500;Department|600;SaleStyle|100");
}

TEST_F(SaleBillForm, ARefusedBillIsToldWithDateAndTerminalAndCountedAsFailed) {
    shop_.db().exec(
        "create trigger t_fail before insert on ICStockBillEntry when NEW.FItemID=12 "
        "begin select raise(abort, '模拟的数据库故障'); end");
    ui::Session s(R"(
        expect form frmCreateSaleBill
        set dtpStart 2024-05-02
        set dtpEnd 2024-05-02
        pick cmbDept 门店部
        click cmdRun
        answer Yes
        expect dialog-contains 生成单据失败！日期:2024-05-02，收银机:02
        expect dialog-contains 模拟的数据库故障
        answer OK
        expect dialog "共生成 [2] 张单据，[1] 张单据生成失败。"
        answer OK
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
}

// A ticket begun at 23:59 on the last day of April, whose run the form can
// no longer start, is converted whole with the period's first day.
TEST_F(SaleBillForm, ATicketBegunBeforeThePeriodIsConvertedWholeOnItsFirstDayInThePeriod) {
    run("insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, FSalePrice, "
        "FSaleMoney, FSecSaleQty, FSecSalePrice, FSellWay) values "
        "(1, '0100008', '2024-04-30 23:59', 1, 10, 901, 1, 39, 39, 1, 39, 'A'), "
        "(2, '0100008', '2024-05-01 00:01', 1, 10, 901, 2, 39, 78, 2, 39, 'A')");
    ui::Session s(R"(
        expect form frmCreateSaleBill
        set dtpStart 2024-05-01
        set dtpEnd 2024-05-01
        pick cmbDept 门店部
        click cmdRun
        answer Yes
        expect dialog "成功生成单据！共生成 [1] 张单据。"
        answer OK
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select convert(varchar(10), B.FDate, 120), sum(E.FQty) from ICStockBill B inner join "
                   "ICStockBillEntry E on E.FInterID=B.FInterID group by B.FDate"),
              "2024-05-01|3");
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=10"), "97");
}

// A customer typed into the box, by name or by number, is the bills'
// customer; a text that names none is refused before anything is made, in
// both runs, whose forms share the box.
TEST_F(SaleBillForm, ATypedCustomerIsTheBillsCustomerAndANameOfNoneIsRefused) {
    run("insert into t_Organization (FItemID, FNumber, FName) values (501, 'C02', '阳光商贸有限公司'), "
        "(502, 'C03', '远航贸易')");
    ui::Session s(R"(
        expect form frmCreateSaleBill
        set dtpStart 2024-05-02
        set dtpEnd 2024-05-02
        pick cmbDept 门店部
        set txtCust 不存在客户
        focus cmbDept
        expect txtCust.Text 不存在客户
        click cmdRun
        expect dialog 请选择客户！
        answer OK
        expect focus txtCust
        set txtCust C03
        focus cmbDept
        expect txtCust.Text 远航贸易
        set txtCust 阳光商贸有限公司
        click cmdRun
        expect dialog 确定要按当前设置生成销售单吗？
        answer Yes
        expect dialog "成功生成单据！共生成 [3] 张单据。"
        answer OK
        expect txtCust.Text 阳光商贸有限公司
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select count(*), min(FSupplyID), max(FSupplyID) from ICStockBill"), "3|501|501");

    s.script(R"(
        expect form frmCreateOtherOutBill
        expect txtCust.Text 零售客户
        set dtpStart 2024-05-02
        set dtpEnd 2024-05-02
        set txtCust 阳光
        pick cmbDept 门店部
        click cmdRun
        expect dialog 请选择客户！
        answer OK
        click cmdExit
    )");
    show("QelBusinessExchange.CreateOtherOutBill");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "3");
}

// The customer the box holds is checked again at 生成: one disabled (the
// box still showing its name) or deleted by another clerk since it was
// chosen, here remembered from the last run, makes no bill.
TEST_F(SaleBillForm, ACustomerGoneSinceItWasChosenMakesNoBill) {
    // Disabled, the box still shows the customer it remembered, refused as
    // gone; deleted, it shows none.
    for (const auto& [gone, told] :
         {std::pair{"update t_Organization set FDeleted = 1 where FItemID = 501",
                    "【客户名称】“阳光商贸有限公司”已被删除或禁用，不能再使用：请重新选择。"},
          std::pair{"delete from t_Organization where FItemID = 501", "请选择客户！"}}) {
        SCOPED_TRACE(gone);
        run("delete from t_Organization where FItemID = 501");
        run("insert into t_Organization (FItemID, FNumber, FName) values (501, 'C02', '阳光商贸有限公司')");
        ui::Session s(R"(
            pick cmbDept 门店部
            set txtCust C02
            focus cmbDept
            expect txtCust.Text 阳光商贸有限公司
            click cmdExit
        )");
        show();
        ASSERT_TRUE(s.finished());
        run(gone);
        s.script(std::string(R"(
            set dtpStart 2024-05-02
            set dtpEnd 2024-05-02
            click cmdRun
            expect dialog )") +
                 told + R"(
            answer OK
            click cmdExit
        )");
        show();
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
    }
}

// The customer disabled or deleted by another clerk while this one is asked
// to confirm the run: the answer Yes makes no bill for it.
TEST_F(SaleBillForm, ACustomerGoneWhileTheRunIsConfirmedMakesNoBill) {
    for (const auto& [progId, question] :
         {std::pair{"QelBusinessExchange.CreateSaleBill", "确定要按当前设置生成销售单吗？"},
          std::pair{"QelBusinessExchange.CreateOtherOutBill", "确定要按当前设置生成其他出库单吗？"}})
        for (const char* gone : {"update t_Organization set FDeleted = 1 where FItemID = 501",
                                 "delete from t_Organization where FItemID = 501"}) {
            SCOPED_TRACE(std::string(progId) + ": " + gone);
            run("delete from t_Organization where FItemID = 501");
            run("insert into t_Organization (FItemID, FNumber, FName) values (501, 'C02', '阳光商贸有限公司')");
            ui::Session session;
            testsupport::StagedScript clerk;
            clerk
                .script(std::string(R"(
                    set dtpStart 2024-05-02
                    set dtpEnd 2024-05-02
                    pick cmbDept 门店部
                    set txtCust C02
                    focus cmbDept
                    expect txtCust.Text 阳光商贸有限公司
                    click cmdRun
                    expect dialog )") +
                        question)
                .then([&] { run(gone); })  // another clerk, while the question is up
                .script(R"(
                    answer Yes
                    expect dialog 【客户名称】“阳光商贸有限公司”已被删除或禁用，不能再使用：请重新选择。
                    answer OK
                    click cmdExit
                )");
            ui::app().setDriver(&clerk);
            show(progId);
            EXPECT_TRUE(clerk.finished());
            EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
        }
}

// A record the run's choices give every bill (the salesman, the department)
// deleted or disabled by another clerk while the run is confirmed stands in
// the way of every bill: the run stops at the first with one message that
// names it and says how many bills were made, and makes none.
void expectOneStopWhenGoneAtTheQuestion(const char* progId, const char* choices, const char* question,
                                        const std::string& gone, const char* field,
                                        const std::function<void(const std::string&)>& run,
                                        const std::function<std::string(const std::string&)>& rows) {
    SCOPED_TRACE(std::string(progId) + ": " + gone);
    ui::Session session;
    testsupport::StagedScript clerk;
    clerk
        .script(std::string(R"(
            set dtpStart 2024-05-01
            set dtpEnd 2024-05-03
            pick cmbDept 门店部
            )") +
                choices + R"(
            click cmdRun
            expect dialog )" +
                question)
        .then([&] { run(gone); })  // another clerk, while the question is up
        .script(R"(
            answer Yes
            answer OK
            click cmdExit
        )");
    ui::app().setDriver(&clerk);
    automation::CreateObject(progId)->call("Show");
    EXPECT_TRUE(clerk.finished()) << "more than one message";
    ASSERT_EQ(session.dialogs().size(), 2u);
    const std::string& told = session.dialogs()[1].request.text;
    EXPECT_EQ(told.rfind("共生成 [0] 张单据，其余的单据没有生成：", 0), 0u) << told;
    EXPECT_NE(told.find(std::string("【") + field + "】选择的记录已被删除或禁用"), std::string::npos) << told;
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
}

TEST_F(SaleBillForm, ASalesmanOrDepartmentGoneWhileTheRunIsConfirmedStopsItWithOneMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"update t_Emp set FDeleted = 1 where FItemID = 700", "业务员"},
        {"delete from t_Emp where FItemID = 700", "业务员"},
        {"update t_Department set FDeleted = 1 where FItemID = 600", "销售部门"},
    };
    for (const auto& [gone, field] : cases) {
        expectOneStopWhenGoneAtTheQuestion(
            "QelBusinessExchange.CreateSaleBill", "pick cmbEmp 王芳", "确定要按当前设置生成销售单吗？", gone, field,
            [&](const std::string& sql) { run(sql); }, [&](const std::string& sql) { return rows(sql); });
        run("delete from t_Emp where FItemID = 700");
        run("insert into t_Emp (FItemID, FNumber, FName) values (700, 'E01', '王芳')");
        run("update t_Department set FDeleted = 0 where FItemID = 600");
    }
}

// A customer typed by its number whose name another customer shares: the
// check after the question finds it again by its id, never by the name the
// box shows, so that disabled meanwhile it makes no bill for the namesake.
TEST_F(SaleBillForm, ACustomerTakenByNumberIsNeverItsNamesake) {
    for (const auto& [progId, question] :
         {std::pair{"QelBusinessExchange.CreateSaleBill", "确定要按当前设置生成销售单吗？"},
          std::pair{"QelBusinessExchange.CreateOtherOutBill", "确定要按当前设置生成其他出库单吗？"}}) {
        SCOPED_TRACE(progId);
        run("delete from t_Organization where FItemID in (503, 504)");
        run("insert into t_Organization (FItemID, FNumber, FName) values (503, 'C03', '城南小区物业'), "
            "(504, 'C04', '城南小区物业')");
        ui::Session session;
        testsupport::StagedScript clerk;
        clerk
            .script(std::string(R"(
                set dtpStart 2024-05-02
                set dtpEnd 2024-05-02
                pick cmbDept 门店部
                set txtCust C03
                focus cmbDept
                expect txtCust.Text 城南小区物业
                click cmdRun
                expect dialog )") +
                    question)
            .then([&] { run("update t_Organization set FDeleted = 1 where FItemID = 503"); })
            .script(R"(
                answer Yes
                expect dialog 【客户名称】“城南小区物业”已被删除或禁用，不能再使用：请重新选择。
                answer OK
                click cmdExit
            )");
        ui::app().setDriver(&clerk);
        show(progId);
        EXPECT_TRUE(clerk.finished());
        EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
    }
}

// A name two customers share names neither: 生成 refuses it as shared and
// asks for the number, as every box that takes a record by typing does.
TEST_F(SaleBillForm, ACustomerNameTwoShareAsksForTheNumber) {
    run("insert into t_Organization (FItemID, FNumber, FName) values (503, 'C03', '城南小区物业'), "
        "(504, 'C04', '城南小区物业')");
    ui::Session s(R"(
        set dtpStart 2024-05-02
        set dtpEnd 2024-05-02
        pick cmbDept 门店部
        set txtCust 城南小区物业
        focus cmbDept
        click cmdRun
        expect dialog 【客户名称】“城南小区物业”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        click cmdExit
    )");
    show();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
}

TEST_F(SaleBillForm, NoStartPeriodRefusesBeforeTheForm) {
    run("update t_SystemProfile set FValue='0' where FCategory='IC' and FKey='CurrentYear'");
    ui::Session s(R"(
        expect dialog 启用期间未设置，请到系统参数—业务参数中设置启用期间！
        answer OK
    )");
    show();
    EXPECT_TRUE(s.finished());
}

// Redemptions of gift 12 (batch-managed, 20 in stock) in warehouse 1: three
// on two days, and one already issued.
const char* const kGifts = R"(
insert into ICInventory (FItemID, FStockID, FBatchNo, FKFDate, FKFPeriod, FQty) values (12, 1, 'B1', '', 0, 20);
insert into T_Pos_VipGiftList (Fbranchid, FCardId, flag, Fitemid, FItemNum, FOperDate, FFlag) values
    (1, 'V001', '1', 12, 2, '2024-05-02 10:00', 0), (1, 'V002', '1', 12, 3, '2024-05-02 11:00', 0),
    (1, 'V003', '1', 12, 4, '2024-05-03 09:00', 0), (1, 'V004', '1', 12, 9, '2024-05-01 09:00', 1);
)";

class GiftBillForm : public exchangetest::ExchangeTest {
protected:
    GiftBillForm() : ExchangeTest(std::string(kGifts) + kPeriod) {}
};

// While another process holds the shop's database, the run stops at the
// first bill that waited the lock wait out, with one message, and issues
// nothing; the next run issues every bill.
TEST_F(GiftBillForm, AShopAnotherProcessHoldsStopsTheRunAtTheFirstBillWithOneMessage) {
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds", int64_t{1});
    const char* const run = R"(
        set dtpStart 2024-05-01
        set dtpEnd 2024-05-03
        set chkCreateByDay 1
        pick cmbDept 门店部
        click cmdRun
        answer Yes
        answer OK
        click cmdExit
    )";
    {
        sqldb::Database holder(shop_.path().string());
        holder.exec("BEGIN IMMEDIATE");
        ui::Session s(run);
        automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
        holder.exec("ROLLBACK");
        EXPECT_TRUE(s.finished()) << "more than one message";
        ASSERT_EQ(s.dialogs().size(), 2u);
        const std::string& told = s.dialogs()[1].request.text;
        EXPECT_EQ(told.rfind("共生成 [0] 张单据，其余的单据没有生成：数据库正被其他用户使用", 0), 0u) << told;
    }
    EXPECT_EQ(rows("select count(*) from T_Pos_VipGiftList where FFlag=0"), "3");
    ui::Session s(run);
    automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
    ASSERT_EQ(s.dialogs().size(), 2u);
    EXPECT_EQ(s.dialogs()[1].request.text, "成功生成单据！共生成 [2] 张单据。");
}

TEST_F(GiftBillForm, ADepartmentGoneWhileTheRunIsConfirmedStopsItWithOneMessage) {
    expectOneStopWhenGoneAtTheQuestion(
        "QelBusinessExchange.CreateOtherOutBill", "set chkCreateByDay 1", "确定要按当前设置生成其他出库单吗？",
        "update t_Department set FDeleted = 1 where FItemID = 600", "销售部门",
        [&](const std::string& sql) { run(sql); }, [&](const std::string& sql) { return rows(sql); });
    EXPECT_EQ(rows("select count(*) from T_Pos_VipGiftList where FFlag=0"), "3");
}

TEST_F(GiftBillForm, RedemptionsByDayBecomeOneBillPerDayAndAreIssuedOnce) {
    ui::Session s(R"(
        expect form frmCreateOtherOutBill
        expect txtCust.Text 零售客户
        set dtpStart 2024-05-01
        set dtpEnd 2024-05-03
        set chkCreateByDay 1
        click cmdRun
        expect dialog 请选择部门！
        answer OK
        pick cmbDept 门店部
        click cmdRun
        expect dialog 确定要按当前设置生成其他出库单吗？
        answer Yes
        expect dialog "成功生成单据！共生成 [2] 张单据。"
        answer OK
        click cmdRun
        answer Yes
        expect dialog 无数据需要生成相应单据！
        answer OK
        click cmdExit
    )");
    automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select B.FBillNo, convert(varchar(10), B.FDate, 120), B.FSupplyID, B.FDeptID, B.FUse, E.FQty, "
                   "E.FBatchNo, E.FSecQty from ICStockBill B inner join ICStockBillEntry E on E.FInterID=B.FInterID "
                   "order by B.FInterID"),
              "QOUT000001|2024-05-02|500|600|积分换礼品自动生成其他出库单|5|B1|10;"
              "QOUT000002|2024-05-03|500|600|积分换礼品自动生成其他出库单|4|B1|8");
    EXPECT_EQ(rows("select FQty from ICInventory where FItemID=12"), "11");
    EXPECT_EQ(rows("select count(*) from T_Pos_VipGiftList where FFlag=0"), "0");
}

// The gifts not issued by day are dated by the database server's clock:
// a clock that cannot be read is told, and nothing is issued, rather than
// bills dated by nothing.
TEST_F(GiftBillForm, AServerClockThatCannotBeReadIssuesNothingAndIsTold) {
    bool clockFails = false;
    sqldb::setClock([&] {
        if (clockFails) throw sqldb::DbError(sqldb::ErrorCode::Other, "the server's clock stopped");
        return sqldb::DateTime{2024, 5, 15, 10, 30, 0, 0};
    });
    ui::Session session;
    testsupport::StagedScript clerk;
    clerk
        .script(R"(
            expect form frmCreateOtherOutBill
            set dtpStart 2024-05-01
            set dtpEnd 2024-05-03
            set chkCreateByDay 0
            pick cmbDept 门店部
        )")
        .then([&] { clockFails = true; })
        .script(R"(
            click cmdRun
            answer Yes
            expect dialog-contains "the server's clock stopped"
            answer OK
            click cmdExit
        )");
    ui::app().setDriver(&clerk);
    automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
    clockFails = false;
    sqldb::setClock({});
    EXPECT_TRUE(clerk.finished());
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
    EXPECT_EQ(rows("select count(*) from T_Pos_VipGiftList where FFlag=0"), "3");
}

TEST_F(GiftBillForm, AShortGiftOpensTheListAndIssuesNothing) {
    run("update ICInventory set FQty=8 where FItemID=12");
    testsupport::TemporaryDirectory exports;
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "ExportFolder",
                                           exports.path().string());
    ui::Session s(R"(
        expect form frmCreateOtherOutBill
        set dtpStart 2024-05-01
        set dtpEnd 2024-05-03
        pick cmbDept 门店部
        click cmdRun
        answer Yes
        expect form frmList
        expect lblTip.Caption 以下货品库存不足，请通知采购及时入库!
        expect cell fpList 6 1 9.00
        expect cell fpList 7 1 8.00
        click cmdExcel
        expect dialog-contains 工作簿已保存到
        answer OK
        click cmdOK
        expect form frmCreateOtherOutBill
        click cmdExit
    )");
    automation::CreateObject("QelBusinessExchange.CreateOtherOutBill")->call("Show");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
    EXPECT_EQ(rows("select count(*) from T_Pos_VipGiftList where FFlag=0"), "3");
    // The list went to a workbook in the export folder.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(exports.path())) files += e.path().extension() == ".xlsx";
    EXPECT_EQ(files, 1);
}

TEST(ExcelLimits, FollowTheVersion) {
    struct Case {
        const char* version;
        int32_t rows, cols;
    };
    for (const Case& c : {Case{"11.0", 65536, 256}, Case{"12.0", 1048576, 16384}, Case{"16", 1048576, 16384},
                          Case{"", 65536, 256}, Case{"x.5", 65536, 256}}) {
        int32_t rows = 0, cols = 0;
        QelBusinessExchange::GetExcelLimits(c.version, rows, cols);
        EXPECT_EQ(rows, c.rows) << c.version;
        EXPECT_EQ(cols, c.cols) << c.version;
    }
}

TEST(ResultList, KeepsItsButtonsAtTheBottomRightAndTheGridBetweenTheTipAndThem) {
    ui::Session s("");
    auto list = std::make_shared<QelBusinessExchange::frmList>();
    list->load();
    const int tipBottom = list->fpList.top();
    for (auto [width, height] : {std::pair{list->designedClientWidth(), list->designedClientHeight()}, {12000, 8000}}) {
        list->resizeClient(width, height);
        EXPECT_EQ(list->picControl.left() + list->picControl.width(), width);
        EXPECT_EQ(list->picControl.top() + list->picControl.height(), height);
        EXPECT_EQ(list->fpList.left(), 0);
        EXPECT_EQ(list->fpList.top(), tipBottom);
        EXPECT_EQ(list->fpList.width(), width);
        EXPECT_EQ(list->fpList.top() + list->fpList.height(), list->picControl.top());
    }
    list->unload();
}

}  // namespace
