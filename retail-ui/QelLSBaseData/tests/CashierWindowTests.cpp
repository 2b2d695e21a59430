// The cashier windows (49) over a shop: the record and rights a new cashier
// is saved with, duplicate names, copying rights through the lookup, the
// toolbar's disable, enable and delete, and the cashier lookup.
#include <gtest/gtest.h>

#include "FormProcedures.h"
#include "RetailUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "frmCashier.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "testsupport/StagedScript.h"

namespace {

// The two cashiers differ in what the tests tell apart. 0101 holds the short rights string 1111
// and has a sale in T_Pos_SaleList, so its deletion is refused. 0102 holds a full 31-character
// string with positions 11 and 31 granted, has no sale, and carries an apostrophe in its name.
// Both belong to branch 5, which stands out against the -1 a new cashier gets.
constexpr const char* kCashiers = R"(
insert into T_Pos_cashier (FCashierNo, FCashierName, FCashierPw, FBranchID, FBranchNo, FDiscountRate, Status, FCashierGrant)
    values ('0101', '陈收银', '111111', 5, '01', 0.8, '0', '1111');
insert into T_Pos_cashier (FCashierNo, FCashierName, FCashierPw, FBranchID, FBranchNo, FDiscountRate, Status, FCashierGrant)
    values ('0102', 'O''Hara', '222222', 5, '01', 0.9, '0', '0000000000100000000000000000001');
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FPosNo, FItemID, FCashierNo) values ('0100001', '2024-01-01', 0, '01', 1, '0101');
)";

// The rights string with the given positions (from 1) granted.
std::string granted(std::initializer_list<int> positions) {
    // Positions must lie in 1 to 31, because the index is not checked. {13, 14, 15} sets indexes
    // 12, 13 and 14 and leaves the other 28 characters at 0.
    std::string s(31, '0');
    for (int p : positions) s[static_cast<size_t>(p - 1)] = '1';
    return s;
}

}  // namespace

// One click on chkPowerType(2) grants a whole group, so the stored string has positions 13 to 15
// set though no single chkItem was clicked. The rate is typed as a percentage and stored as a
// fraction: 85 becomes 0.85.
TEST(CashierWindows, ANewCashierIsSavedWithItsRateRightsAndNoBranch) {
    RetailUiShop shop(kCashiers);
    shop.show(49, R"(
        expect form frmCashier
        click tblItem iNew
        expect form frmCashierEdit
        expect disabled btnOk
        set txtNumber 0103
        set txtName 王收银
        set txtPassWord 246810
        expect txtPassWord.PasswordChar *
        set txtDiscRate 85
        click chkPowerType(2)
        click btnOk
        expect form frmCashier
        expect lvInfo "3 rows, selected 3 \"\""
        click tblItem iExit
    )");
    // FBranchID is -1 and Status is 0 although the script enters neither: the save supplies them.
    EXPECT_EQ(shop.rows("select FCashierNo, FCashierName, FCashierPw, FBranchID, FDiscountRate, Status, FCashierGrant "
                        "from T_Pos_cashier where FCashierNo = '0103'"),
              "0103|王收银|246810|-1|0.85|0|" + granted({13, 14, 15}) + "\n");
}

// After a save the rights below the list are those of the cashier it selects
// again, the one saved, as stored: never the first row's.
TEST(CashierWindows, AfterASaveTheRightsShownAreTheSavedCashiers) {
    RetailUiShop shop(kCashiers);
    // The rights of 0102 differ from the first row's in both boxes read: if those of 0101 were
    // shown, chkItem(0) would be 1 and chkItem(10) would be 0. The box indexes count from 0, so
    // chkItem(20) is position 21 of the stored string.
    shop.show(49, R"(
        pick lvInfo K_0102
        expect chkItem(0).Value 0
        expect chkItem(10).Value 1
        click tblItem iEdit
        expect form frmCashierEdit
        click chkItem(20)
        click btnOk
        expect form frmCashier
        expect lvInfo "2 rows, selected 2 \"\""
        expect chkItem(0).Value 0
        expect chkItem(10).Value 1
        expect chkItem(20).Value 1
        click tblItem iExit
    )");
    // Positions 11 and 31 were granted before the edit and only 21 is new, so the save has to
    // carry over the rights that were not clicked.
    EXPECT_EQ(shop.rows("select FCashierGrant from T_Pos_cashier where FCashierNo = '0102'"),
              granted({11, 21, 31}) + "\n");
}

// Each refusal leaves the edit window open, so the script corrects one value and clicks OK again.
// 0.5 falls below the range; 99.999 passes it, since the next dialog is already about rights.
// cmdSelAll followed by cmdUnSelAll must count as no rights again.
TEST(CashierWindows, RatesOutsideOneToAHundredAndNoRightsAreRefused) {
    RetailUiShop shop(kCashiers);
    shop.show(49, R"(
        click tblItem iNew
        set txtNumber 0103
        set txtName 王收银
        set txtPassWord 1
        set txtDiscRate 0.5
        click btnOk
        expect dialog 最低折扣只能在1到100之间！
        answer OK
        set txtDiscRate 99.999
        click btnOk
        expect dialog 没有选择任何权限！
        answer OK
        click cmdSelAll
        click cmdUnSelAll
        click btnOk
        expect dialog 没有选择任何权限！
        answer OK
        click cmdSelAll
        click btnOk
        expect form frmCashier
        click tblItem iExit
    )");
    // 99.999 is stored as 1, not as 0.99999, in line with the two decimals the rate box shows
    // (90.00, 100.00). cmdSelAll grants all 31 positions.
    EXPECT_EQ(shop.rows("select FDiscountRate, FCashierGrant from T_Pos_cashier where FCashierNo = '0103'"),
              "1|" + std::string(31, '1') + "\n");
}

// Both refusals come as the value is entered, before OK is clicked. Eleven Chinese characters are
// 22 bytes, two over the limit. The text that is no number is not kept: the box goes back to
// 100.00, and with that rate the record can be saved.
TEST(CashierWindows, ANameLongerThanItsColumnAndARateThatIsNoNumberAreRefusedAtTheirBoxes) {
    RetailUiShop shop(kCashiers);
    // The name's column holds 20 bytes: ten Chinese characters, not the fifteen the box once took.
    shop.show(49, R"(
        click tblItem iNew
        set txtNumber 0103
        set txtName 一二三四五六七八九十一
        expect dialog 【姓名】最多只能输入20个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set txtName 一二三四五六七八九十
        set txtDiscRate abc
        expect dialog “abc”不是数字，【最低折扣%】需要输入数字。
        answer OK
        expect txtDiscRate 100.00
        set txtPassWord 1
        click cmdSelAll
        click btnOk
        expect form frmCashier
        click tblItem iExit
    )");
    EXPECT_EQ(shop.rows("select FCashierName, FDiscountRate from T_Pos_cashier where FCashierNo = '0103'"),
              "一二三四五六七八九十|1\n");
}

// The duplicate check has to leave out the record being edited, or 0102 could not be saved after
// its name was changed and then typed back. The name also takes an apostrophe through the check
// and the save, where a bare quote would end an SQL string early.
TEST(CashierWindows, ASecondCashierOfTheSameNameIsRefusedAndKeepingTheOwnNamePasses) {
    RetailUiShop shop(kCashiers);
    shop.show(49, R"(
        click tblItem iNew
        set txtNumber 0103
        set txtName O'Hara
        set txtPassWord 1
        click chkItem(0)
        click btnOk
        expect dialog 收银员名称已经存在！
        answer OK
        click btnCancel
        expect dialog 数据已经修改，是否保存？
        answer No
        expect form frmCashier
        pick lvInfo K_0102
        click tblItem iEdit
        expect form frmCashierEdit
        expect txtDiscRate 90.00
        expect chkItem(10) 1
        set txtName 陈收银
        set txtName O'Hara
        click btnOk
        expect form frmCashier
        click tblItem iExit
    )");
    // Still two: the new cashier was refused and then abandoned with No.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_cashier").toInteger(), 2);
    // Unlike a new cashier, an edited one keeps its branch 5, and the password that was not
    // touched stays 222222.
    EXPECT_EQ(shop.rows("select FCashierName, FBranchID, FCashierPw from T_Pos_cashier where FCashierNo = '0102'"),
              "O'Hara|5|222222\n");
}

// With itSamePower empty, cmdSamePower only asks for a cashier. F7 opens the cashier list over the
// edit window, and a double click there returns the choice instead of opening it for editing. The
// copied rights show in the boxes before OK is clicked.
TEST(CashierWindows, RightsAreCopiedFromTheCashierPickedWithF7) {
    RetailUiShop shop(kCashiers);
    shop.show(49, R"(
        pick lvInfo K_0102
        click tblItem iEdit
        expect form frmCashierEdit
        click cmdSamePower
        expect dialog 请选择收银员!
        answer OK
        focus itSamePower
        key {F7}
        expect form frmCashier
        dblclick lvInfo K_0101
        expect form frmCashierEdit
        expect itSamePower 陈收银
        click cmdSamePower
        expect chkItem(3) 1
        expect chkItem(10) 1
        click btnOk
        expect form frmCashier
        expect lvInfo "2 rows, selected 2 \"\""
        click tblItem iExit
    )");
    // Copying adds rights and removes none: 1 to 4 from 0101 join 11 and 31, which 0102 already
    // had.
    EXPECT_EQ(shop.value("select FCashierGrant from T_Pos_cashier where FCashierNo = '0102'").toText(),
              granted({1, 2, 3, 4, 11, 31}));
}

TEST(CashierWindows, APickerWhoseListCannotOpenIsToldNotTakenForNothingPicked) {
    RetailUiShop shop(kCashiers);
    testsupport::StagedScript clerk;
    clerk.script("pick lvInfo K_0102\nclick tblItem iEdit\nexpect form frmCashierEdit")
        .then([&] { shop.run("drop table t_BaseDataItem"); })
        .script(R"(
            focus itSamePower
            key {F7}
            expect dialog-contains 数据库中缺少所需的表
            answer OK
            expect form frmCashierEdit
            expect itSamePower ""
            click btnCancel
            expect form frmCashier
            click tblItem iExit
        )");
    shop.show(49, clerk);
}

// The tool in sight says what it does for the cashier selected and does it,
// and its question names the cashier.
TEST(CashierWindows, TheToolbarDisablesEnablesAndDeletesOnlyUnusedCashiers) {
    RetailUiShop shop(kCashiers);
    // The caption is read again after iRefresh, which shows that it follows the stored status and
    // not just the last click. 0101 cannot be deleted because of its sale in kCashiers.
    shop.show(49, R"(
        pick lvInfo K_0102
        expect contains tblItem "[iUForbid 禁用]"
        click tblItem iUForbid
        expect dialog "您是否真的要禁用“0102 O'Hara”?"
        answer No
        expect contains tblItem "[iUForbid 禁用]"
        click tblItem iUForbid
        expect dialog "您是否真的要禁用“0102 O'Hara”?"
        answer Yes
        expect contains tblItem "[iUForbid 反禁用]"
        click tblItem iRefresh
        pick lvInfo K_0102
        expect contains tblItem "[iUForbid 反禁用]"
        click tblItem iUForbid
        expect dialog "您是否真的要反禁用“0102 O'Hara”?"
        answer Yes
        expect contains tblItem "[iUForbid 禁用]"
        pick lvInfo K_0101
        click tblItem iDel
        expect dialog 选择的对象已有业务发生，不能删除！
        answer OK
        pick lvInfo K_0102
        click tblItem iDel
        expect dialog 是否确认删除当前收银员?
        answer No
        click tblItem iDel
        expect dialog 是否确认删除当前收银员?
        answer Yes
        expect lvInfo "1 rows, selected 1 \"\""
        click tblItem iExit
    )");
    EXPECT_EQ(shop.rows("select FCashierNo, Status from T_Pos_cashier"), "0101|0\n");
    // One entry for each action carried out; the questions answered No and the refused deletion of
    // 0101 leave none.
    EXPECT_EQ(shop.logTexts(), "收银员禁用;收银员反禁用;收银员删除;");
}

TEST(CashierWindows, TheLookupAnswersTheChosenCashierOrNothingAfterEsc) {
    RetailUiShop shop(kCashiers);
    // The cast gives null for an answer of another type, so ASSERT_TRUE has to come before the
    // first use of the pointer.
    auto picked = std::dynamic_pointer_cast<ZarVBF::ReturnCollection>(shop.lookup(49, R"(
        expect form frmCashier
        dblclick lvInfo K_0102
    )"));
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->returnOK());
    EXPECT_EQ(picked->returnValue().toString(), "0102");
    // The chosen row comes along with the number, so a caller can read further fields from it,
    // here the name.
    auto row = std::dynamic_pointer_cast<lumo::Dictionary>(picked->returnObject());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->item("FCashierName").toString(), "O'Hara");

    // Esc still yields a ReturnCollection, not null. A caller tells a cancel by returnOK being
    // false, and there is no row to read then.
    auto cancelled = std::dynamic_pointer_cast<ZarVBF::ReturnCollection>(shop.lookup(49, "key {ESC}"));
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->returnOK());
    EXPECT_FALSE(cancelled->returnObject());
}

// This works on the form alone with one hand-made record. FillListView puts the record into the
// list, AfterFillListView is then called by name, and the password cell is checked only after both
// steps.
TEST(CashierWindows, APasswordIsNeverShownInTheList) {
    RetailUiShop::registerOnce();
    QelLSBaseData::frmCashier list;
    list.InitializeListView();
    auto rows = lumo::Vector::create();
    auto cashier = lumo::Dictionary::create();
    cashier->setItem("FCashierNo", "0101");
    cashier->setItem("FCashierPw", "111111");
    cashier->setItem("Status", "正常");
    rows->add(automation::Variant(cashier));
    QelLSBaseData::FillListView(&list.lvInfo, rows, "FCashierNo", "0101", "K_");
    list.CallFunction("AfterFillListView", {});
    EXPECT_EQ(list.lvInfo.item(automation::Variant(1)).subItem(8), "");
    // No field of the record holds 1, so this cell is the row's number in the list, not data.
    EXPECT_EQ(list.lvInfo.item(automation::Variant(1)).subItem(1), "1");
}

// Only the number collides: 新人 is a new name, so the name check lets it through. The window stays
// open with what was typed, which is why Cancel still asks about unsaved changes.
TEST(CashierWindows, ANumberTakenMeanwhileIsRefusedByTheTableAndReported) {
    RetailUiShop shop(kCashiers);
    shop.show(49, R"(
        click tblItem iNew
        set txtNumber 0101
        set txtName 新人
        set txtPassWord 1
        click chkItem(0)
        click btnOk
        expect dialog 数据重复，不允许保存！
        answer OK
        expect form frmCashierEdit
        click btnCancel
        expect dialog 数据已经修改，是否保存？
        answer No
        click tblItem iExit
    )");
    // The existing row must be untouched: a save that updated instead of inserting would show 新人
    // under 0101.
    EXPECT_EQ(shop.rows("select FCashierNo, FCashierName from T_Pos_cashier order by FCashierNo"),
              "0101|陈收银\n0102|O'Hara\n");
}
