// The retail base-data windows from "retail-host run" on the demo shop:
// cashiers (20080203), POS terminals (20080201), function keys (20080207),
// payment types (20080209) and the menu's entries (run base TYPE).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"
#include "system/LocalAddress.h"

namespace {

class BaseDataWindowsInTheHost : public hosttest::HostProgramTest {
protected:
    BaseDataWindowsInTheHost() : HostProgramTest("retail-host-basedata") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    int runScript(const std::string& what, const std::string& scriptText) {
        auto p = dir.path() / "run.script";
        std::ofstream(p) << scriptText;
        return run("run " + what + " --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    void exec(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        db.exec(sql);
    }
    std::string rows(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        const auto set = db.query(sql);
        std::string out;
        for (size_t i = 0; i < set.rowCount(); ++i) {
            for (size_t c = 0; c < set.columnCount(); ++c)
                out += (c ? "|" : "") + (set.at(i, c).isNull() ? std::string("NULL") : set.at(i, c).toText());
            out += "\n";
        }
        return out;
    }
};

// A clerk adds a cashier with the operation rights and rate 85, is refused
// a second of the same name, copies the rights of 0101 through F7 instead,
// disables and enables the first from the toolbar, deletes the second and
// is refused the deletion of 0101, which has sales.
TEST_F(BaseDataWindowsInTheHost, CashiersAreKeptThroughTheWindows) {
    ASSERT_EQ(runScript("20080203", R"(
        expect form frmCashier
        click tblItem iNew
        expect form frmCashierEdit
        set txtNumber 0301
        set txtName 新收银
        set txtPassWord 135790
        set txtDiscRate 85
        click chkPowerType(0)
        click btnOk
        expect form frmCashier
        click tblItem iNew
        set txtNumber 0302
        set txtName 新收银
        set txtPassWord 1
        click chkItem(0)
        click btnOk
        expect dialog 收银员名称已经存在！
        answer OK
        set txtName 第二收银
        focus itSamePower
        key {F7}
        expect form frmCashier
        dblclick lvInfo K_0101
        expect form frmCashierEdit
        click cmdSamePower
        click btnOk
        expect form frmCashier
        pick lvInfo K_0301
        click tblItem iUForbid
        expect dialog "您是否真的要禁用“0301 新收银”?"
        answer Yes
        click tblItem iUForbid
        expect dialog "您是否真的要反禁用“0301 新收银”?"
        answer Yes
        pick lvInfo K_0302
        click tblItem iDel
        expect dialog 是否确认删除当前收银员?
        answer Yes
        pick lvInfo K_0101
        click tblItem iDel
        expect dialog 选择的对象已有业务发生，不能删除！
        answer OK
        click tblItem iExit
    )"),
              0)
        << output;
    std::string operation(31, '0');
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 17, 18, 19, 20, 21, 24, 25, 27, 28, 29, 30, 31})
        operation[static_cast<size_t>(p - 1)] = '1';
    EXPECT_EQ(
        rows("select FCashierNo, FCashierName, FBranchID, FDiscountRate, Status, FCashierGrant from T_Pos_cashier "
             "where FCashierNo in ('0301', '0302', '0101') order by FCashierNo"),
        "0101|张伟|11|0.8|0|" + std::string(31, '1') + "\n0301|新收银|-1|0.85|0|" + operation + "\n");
    EXPECT_EQ(rows("select FDescription from t_HostLog where FFunctionID = 'A00701' order by FLogID"),
              "收银员新增\n收银员新增\n收银员禁用\n收银员反禁用\n收银员删除\n");
}

// A terminal without an address shows this computer's; it is deleted after
// No and then Yes; a terminal with sales stays.
TEST_F(BaseDataWindowsInTheHost, TerminalsAreViewedAndDeletedThroughTheWindow) {
    exec(
        "insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, FRegeditFlag) "
        "values ('09', 'POS-09', '', '', 11, 0)");
    ASSERT_EQ(runScript("20080201", R"(
        expect form frmPos
        dblclick lvInfo K_09
        expect form frmPosEdit
        expect hidden btnOk
        expect txtIP ")" + sys::localIPv4Address() +
                                        R"("
        key {ESC}
        expect form frmPos
        pick lvInfo K_09
        click cmdDelete
        expect dialog 是否确认删除当前POS机?
        answer No
        click cmdDelete
        expect dialog 是否确认删除当前POS机?
        answer Yes
        pick lvInfo K_01
        click cmdDelete
        expect dialog 选择的对象已有业务发生，不能删除！
        answer OK
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select PosID from T_Pos_RegPos order by PosID"), "01\n02\n03\n04\n");
}

// A counter is added with its lessee from the supplier picker and renamed
// with the lessee kept; a code of three characters is refused.
TEST_F(BaseDataWindowsInTheHost, CountersAreKeptFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 621", R"(
        expect form frmCounter
        click cmdAdd
        expect form frmCounterEdit
        set txtID 099
        set txtName 鞋帽专柜
        click btnOk
        expect dialog 柜台编码必须为四个字符!
        answer OK
        set txtID 0999
        set txtArea 18.5
        click itSup button
        answer 1
        click btnOk
        expect form frmCounter
        click cmdModify
        expect form frmCounterEdit
        expect disabled itSup
        set txtName 鞋帽箱包
        click btnOk
        expect form frmCounter
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FNumber, FName, FArea, FSupID from T_Pos_Counter where FNumber = '0999'"),
              "0999|鞋帽箱包|18.5|204\n");
}

// A salesclerk is added; the default salesclerk is refused a change, and
// a name with an apostrophe is refused.
TEST_F(BaseDataWindowsInTheHost, SalesclerksAreKeptFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 622", R"(
        expect form frmShopEmployeer
        click cmdAdd
        set txtID 0099
        set txtName "D'Arcy"
        click btnOk
        expect dialog 柜台营业员名称不允许特殊字符!
        answer OK
        set txtName 新营业员
        click btnOk
        expect form frmShopEmployeer
        pick lvInfo K_0000
        click cmdModify
        expect dialog 缺省营业员不能被修改!
        answer OK
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FSaleId, FSaleName, Status from T_Pos_ShopMan where FSaleId = '0099'"), "0099|新营业员|0\n");
    EXPECT_NE(runScript("base 99", "click cmdOK"), 0);
    EXPECT_NE(output.find("没有这类零售基础资料窗体: 99"), std::string::npos) << output;
}

// The POS function keys (20080207): a free letter taken, one held by another
// function refused, Enter and Backspace (twice clears), a note with an
// apostrophe, only usable functions shown, a save, and a change dropped by
// No when closing.
TEST_F(BaseDataWindowsInTheHost, FunctionKeysAreAssignedInTheGrid) {
    ASSERT_EQ(runScript("20080207", R"(
        expect form frmPOSFun
        click fpSpread 4 1
        type n
        expect cell fpSpread 4 1 n
        click fpSpread 4 2
        type q
        expect cell fpSpread 4 2 *
        key {ENTER}
        expect cell fpSpread 4 2 Enter
        key {BACKSPACE}
        key {BACKSPACE}
        expect cell fpSpread 4 2 ""
        edit fpSpread 6 3 "it's new"
        click chkShowUse
        expect fpSpread.MaxRows 25
        click chkShowUse
        click cmdModify
        expect dialog 已保存
        answer OK
        expect disabled cmdModify
        click fpSpread 4 4
        type y
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FFuncId, FPosKey, Memo from T_Pos_Function where FFuncId in ('F01', 'F02', 'F03', 'F04', "
                   "'F15') order by FFuncId"),
              "F01|n|\nF02||\nF03|/|it's new\nF04|%|\nF15|q|\n");
}

// A payment type (20080209) gets another settlement type; the rest of the
// row is written back as it was.
TEST_F(BaseDataWindowsInTheHost, APaymentTypeGetsAnotherSettlementType) {
    // An empty note is stored as Null by the middle tier's writes.
    const std::string others =
        "select FPayWay, FPayFlag, FPayName, Rate, FCurrencyID, Is_Usesr, FIncomAcctID, "
        "coalesce(FPayMemo, '') from T_Pos_PaymentType order by FPayWay";
    const std::string before = rows(others);
    ASSERT_EQ(runScript("20080209", R"(
        expect form frmPayMentType
        pick lvInfo K_RMB
        click cmdModify
        expect xwSettle 现金
        click xwSettle button
        answer 3
        click btnOk
        expect form frmPayMentType
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FCostAcctID from T_Pos_PaymentType where FPayWay = 'RMB'"), "3\n");
    EXPECT_EQ(rows(others), before);
}

// Non-sale income from the menu entry: a payment type's code refused, an
// item added with a currency, a rate typed as 1.2.3 and an account from F7,
// another deleted.
TEST_F(BaseDataWindowsInTheHost, IncomeItemsAreKeptFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 625", R"(
        expect form frmNonExchInCome
        click cmdAdd
        set txtID CHQ
        set txtName 支票收入
        click btnOk
        expect dialog 当前非交易收入编码已经存在!
        answer OK
        set txtID TIP
        focus txtCurrence
        set txtCurrence HKD
        focus txtDesc
        set txtRate 1.2.3
        focus txtItem
        key {F7}
        expect dialog-contains 会计科目
        answer "6051  其他业务收入"
        click btnOk
        expect form frmNonExchInCome
        pick lvInfo K_OTH
        click cmdDelete
        expect dialog 是否确认删除当前前台非交易收入?
        answer Yes
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FPayWay, FPayFlag, FPayName, Rate, FCurrencyID, FIncomAcctID from T_Pos_PaymentType "
                   "where FPayFlag = '1' or FPayWay = 'CHQ' order by FPayWay"),
              "CHQ|0|支票|1|1|3\nDEP|1|押金收入|1|1|6\nTIP|1|支票收入|1.2|2|4\n");
}

// Counter fees from the menu entry: a fee added with its account from F7.
TEST_F(BaseDataWindowsInTheHost, CounterFeesAreKeptFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 626", R"(
        expect form frmShoppeFee
        click cmdAdd
        set txtID 004
        set txtName 广告费
        set txtDefAmt 200
        focus txtIItem
        key {F7}
        answer "6601  销售费用"
        click btnOk
        expect form frmShoppeFee
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FItemID, FNumber, FName, FDefaultAmt, FCostAcctID from T_Pos_CounterFeeInfo where "
                   "FNumber = '004'"),
              "4|004|广告费|200|5\n");
}

// Shifts from the menu entry: a night shift from 22:00 to 06:00 the next day
// with both flags, saved as the ten settings.
TEST_F(BaseDataWindowsInTheHost, ANightShiftIsSetFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 48", R"(
        expect form frmShift
        click chkManage(0)
        click chkManage(1)
        set dtpTime(2) 22:00:00
        set txtDay(6) 2
        set dtpTime(6) 06:00:00
        click cmdOK
        expect dialog 已保存
        answer OK
        click cmdCancel
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FKey, FValue from t_SystemProfile where FCategory = 'pos' and (FKey like 'pos_n%' or FKey "
                   "like 'shift%') order by FKey"),
              "pos_n_endtime|06:00:002\npos_n_starttime|22:00:001\nshift_ctrl|1\nshift_date|1\n");
    EXPECT_EQ(rows("select count(*) from t_SystemProfile where FCategory = 'pos' and (FKey like 'pos%time' or FKey "
                   "like 'shift%')"),
              "10\n");
}

// Shop groups from the menu entry: a group of two picked branches; the
// all-shops group stays read-only.
TEST_F(BaseDataWindowsInTheHost, AShopGroupIsAddedFromTheMenuEntry) {
    ASSERT_EQ(runScript("base 623", R"(
        expect form frmShopCompose
        pick lvInfo K_1
        expect disabled cmdModify
        click cmdAdd
        set txtID 003
        set txtName 江南片区
        click cmdAdd
        answer 2 1
        click btnOk
        expect form frmShopCompose
        click cmdOK
    )"),
              0)
        << output;
    EXPECT_EQ(rows("select FItemID, FGroupID, FBranchNo, FGroupName from T_Branch_Group_Info where FGroupID = '003'"),
              "3|003|02|江南片区\n3|003|01|江南片区\n");
}

}  // namespace
