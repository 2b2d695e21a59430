// What the windows do when the rights, the database or the role refuse:
// nothing happens, the error is shown, the rows keep their values.
#include <gtest/gtest.h>

#include "RetailUiShop.h"
#include "sqldb/Database.h"

namespace {

// The apostrophe in the cashier's name must survive loading and display. User 16500 is given no
// rights here, and the tests that pass that id expect to be refused.
constexpr const char* kRows = R"(
insert into T_Pos_cashier (FCashierNo, FCashierName, FCashierPw, FBranchID, FBranchNo, FDiscountRate, Status, FCashierGrant)
    values ('0102', 'O''Hara', '222222', 5, '01', 0.9, '0', '1');
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values ('0001', '张三', '0', '');
insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden) values (16500, 'clerk', '', 1, 0, 0);
insert into t_Group (FGroupID, FUserID) values (0, 16500);
)";

// Runs the given trigger statement on a connection of its own. The trigger stays in the file, so
// it acts on the window's statements after this connection is gone. Each raise(abort) makes the
// statement fail and undoes what it had changed.
void refuse(const std::string& file, const std::string& trigger) {
    sqldb::Database db(file);
    db.exec(trigger);
}

}  // namespace

TEST(Refusals, AFailedCashierSaveIsShownAndTheListKeepsTheOldValues) {
    RetailUiShop shop(kRows);
    refuse(shop.file(),
           "create trigger Locked before update on T_Pos_cashier begin select raise(abort, 'cashier locked'); end");
    // The window shows the rate as a percentage: 0.9 is displayed as 90.00. After the failed save
    // the edit window stays open with its changes pending, which is why Cancel asks. Opening the
    // cashier again shows that the typed name and rate did not reach the list.
    shop.show(49, R"(
        pick lvInfo K_0102
        click tblItem iEdit
        set txtName 新名字
        set txtDiscRate 50
        click btnOk
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect form frmCashierEdit
        click btnCancel
        expect dialog 数据已经修改，是否保存？
        answer No
        expect form frmCashier
        click tblItem iEdit
        expect txtName O'Hara
        expect txtDiscRate 90.00
        click btnCancel
        click tblItem iExit
    )");
    EXPECT_EQ(shop.rows("select FCashierName, FDiscountRate from T_Pos_cashier"), "O'Hara|0.9\n");
}

TEST(Refusals, AFailedDeleteIsShownAndTheRowStays) {
    RetailUiShop shop(kRows);
    refuse(shop.file(),
           "create trigger Kept before delete on T_Pos_ShopMan begin select raise(abort, 'clerk kept'); end");
    // The question comes before the database is tried, so the failure appears only after Yes. The
    // row must then still be listed and selected.
    shop.show(622, R"(
        pick lvInfo K_0001
        click cmdDelete
        expect dialog 是否确认删除当前营业员?
        answer Yes
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect lvInfo "2 rows, selected 2 \"0001\""
        click cmdOK
    )");
    // The inserted clerk and the one the shop already has.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_ShopMan").toInteger(), 2);
}

// Adding, deleting and opening by double click are each refused, with the list window still in
// front afterwards.
TEST(Refusals, ARefusedRightDoesNothing) {
    RetailUiShop shop(kRows, testsupport::ShopRole::StandAlone, 16500);
    shop.show(622, R"(
        click cmdAdd
        expect dialog-contains 对不起，您没有执行此操作的权限
        answer OK
        expect form frmShopEmployeer
        pick lvInfo K_0001
        click cmdDelete
        expect dialog-contains 对不起，您没有执行此操作的权限
        answer OK
        dblclick lvInfo K_0001
        expect dialog-contains 对不起，您没有执行此操作的权限
        answer OK
        expect form frmShopEmployeer
        click cmdOK
    )");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_ShopMan").toInteger(), 2);
}

// A clerk without the right to change a record learns nothing of it from
// a command: the refusal comes first, before the record's business, the
// default salesclerk's rule or a question, on every road a list offers.
TEST(Refusals, TheRightIsAskedBeforeAnythingIsSaidOfTheRecord) {
    // The one sale names terminal 01, cashier 0102 and salesclerk 0001, so all three have business
    // that a command could report. That gives the refusal something to come before.
    RetailUiShop shop(std::string(kRows) + R"(
insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, FRegeditFlag) values ('01', 'POS-01', '', '', 0, 1);
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FPosNo, FItemID, FCashierNo, FSaleMan)
    values ('0100001', '2024-01-01', 0, '01', 1, '0102', '0001');
)",
                      testsupport::ShopRole::StandAlone, 16500);
    // Whole rows of the three tables, taken before any command, so a change in any column shows up
    // in the comparison at the end.
    const std::string before = shop.rows("select * from T_Pos_RegPos") + shop.rows("select * from T_Pos_cashier") +
                               shop.rows("select * from T_Pos_ShopMan");
    // One way to reach a command: the window's type number, the row to select, the step that gives
    // the command and the step that closes the window. The closing step differs because the
    // cashier window works through a toolbar.
    struct Road {
        int type;
        const char* pick;
        const char* gesture;
        const char* close;
    };
    const Road roads[] = {
        {47, "K_01", "click cmdDelete", "click cmdOK"},               // a POS machine with sales
        {49, "K_0102", "click tblItem iDel", "click tblItem iExit"},  // a cashier with sales
        {49, "K_0102", "click tblItem iUForbid", "click tblItem iExit"},
        {622, "K_0001", "click cmdDelete", "click cmdOK"},  // a salesclerk with sales
        {622, "K_0001", "click cmdDisable", "click cmdOK"},
        {622, "K_0000", "click cmdDisable", "click cmdOK"},  // the default salesclerk
    };
    // All roads share one shop, since none of them may change anything.
    for (const Road& r : roads) {
        SCOPED_TRACE(r.gesture);
        // The refusal must be the first dialog after the command. A message about sales or a
        // confirmation question in its place would fail the expect step.
        shop.show(r.type, std::string("pick lvInfo ") + r.pick + "\n" + r.gesture +
                              "\nexpect dialog-contains 对不起，您没有执行此操作的权限\nanswer OK\n" + r.close + "\n");
    }
    EXPECT_EQ(shop.rows("select * from T_Pos_RegPos") + shop.rows("select * from T_Pos_cashier") +
                  shop.rows("select * from T_Pos_ShopMan"),
              before);
    // A refused command leaves no entry in the log either.
    EXPECT_EQ(shop.logTexts(), "");
}

// In the branch role the salesclerk window still offers adding, and an edited name is really
// saved.
TEST(Refusals, AtABranchSalesclerksStayEditable) {
    RetailUiShop shop(kRows, testsupport::ShopRole::BranchOwnCards);
    std::string shown = shop.show(622, R"(
        expect enabled cmdAdd
        pick lvInfo K_0001
        click cmdModify
        expect form frmShopEmployeerEdit
        expect enabled txtName
        set txtName 张三丰
        click btnOk
        expect form frmShopEmployeer
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FSaleName from T_Pos_ShopMan where FSaleId = '0001'"), "张三丰\n");
}

// The script is empty because no window should open to take a step. If show returned normally, the
// explicit failure below it would be reached.
TEST(Refusals, ATypeWithoutWindowsRaisesBeforeAnyWindowOpens) {
    RetailUiShop shop(kRows);
    try {
        shop.show(99, "");
        ADD_FAILURE() << "type 99 is no retail base-data type";
    } catch (const automation::AutomationError& e) {
        // Callers can tell this case by its number; an exception of another type would not be
        // caught here and would fail the test.
        EXPECT_EQ(e.number(), 91);
    }
}
