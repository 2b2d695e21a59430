// The counter fee windows (626): a fee added with its cost account from the
// account dialog (F7), the code checks, a change that keeps the account, and
// a name another fee holds.
#include <gtest/gtest.h>

#include "RetailUiShop.h"

namespace {

constexpr const char* kFeeRows = R"(
insert into t_Account (FAccountID, FNumber, FName) values (4, '6051', '其他业务收入');
insert into t_Account (FAccountID, FNumber, FName) values (5, '6601', '销售费用');
insert into T_Pos_CounterFeeInfo (FItemID, FNumber, FName, FDefaultAmt, FCurrencyID, FIncomAcctID, FCostAcctID, FNote)
    values (1, '001', '场地租金', 3000, 1, 4, 5, '按月收取');
insert into T_Pos_CounterFeeInfo (FItemID, FNumber, FName, FDefaultAmt, FCurrencyID, FIncomAcctID, FCostAcctID, FNote)
    values (2, '002', '水电费', 500, 1, 4, 5, '');
)";

}  // namespace

TEST(CounterFeeWindows, AFeeIsAddedWithItsAccountAfterTheCodeChecks) {
    RetailUiShop shop(kFeeRows);
    shop.show(626, R"(
        expect form frmShoppeFee
        click cmdAdd
        expect form frmShoppeFeeEdit
        focus txtID
        type 1a-2
        expect txtID 12
        set txtName 广告费
        expect disabled btnOk
        focus txtIItem
        key {F7}
        expect dialog-contains 会计科目
        answer 2
        focus txtDefAmt
        expect txtIItem 销售费用
        set txtDefAmt 12.5.3
        click btnOk
        expect dialog 专柜费用代码必须为三个字符!
        answer OK
        set txtID ０01
        expect dialog 【编码】最多只能输入3个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set txtID 002
        click btnOk
        expect dialog 当前专柜费用代码已经存在!
        answer OK
        set txtID 003
        click btnOk
        expect form frmShoppeFee
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FItemID, FNumber, FName, FDefaultAmt, FCostAcctID, FNote from T_Pos_CounterFeeInfo "
                        "where FNumber = '003'"),
              "3|003|广告费|12.5|5|NULL\n");
    EXPECT_EQ(shop.logTexts(), "专柜费用新增;");
}

TEST(CounterFeeWindows, AChangeKeepsItsCodeAndAccountAndANameOfAnotherFeeIsRefused) {
    RetailUiShop shop(kFeeRows);
    shop.show(626, R"(
        pick lvInfo K_1
        click cmdModify
        expect form frmShoppeFeeEdit
        expect txtIItem 6601
        set txtName 水电费
        click btnOk
        expect dialog 专柜费用名称已经存在！
        answer OK
        set txtName "O'Brien 租金"
        set txtDesc 季度收取
        click btnOk
        expect form frmShoppeFee
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FNumber, FName, FDefaultAmt, FCostAcctID, FIncomAcctID, FCurrencyID, FNote from "
                        "T_Pos_CounterFeeInfo order by FItemID"),
              "001|O'Brien 租金|3000|5|4|1|季度收取\n002|水电费|500|5|4|1|\n");
}

// An account typed and left with Tab for the box's button is kept as typed,
// never replaced by the account held: the button's dialog, or the save,
// looks it up; one the dialog resolves to none is refused naming the box.
TEST(CounterFeeWindows, AnAccountTypedAndLeftForTheButtonIsLookedUpByTheSave) {
    RetailUiShop shop(kFeeRows);
    shop.show(626, R"(
        pick lvInfo K_1
        click cmdModify
        expect form frmShoppeFeeEdit
        focus txtIItem
        key ^a
        type 6051
        key {TAB}
        expect focus btnIItem
        expect txtIItem 6051
        key {TAB}
        click btnOk
        expect dialog-contains （6051）
        answer Cancel
        expect dialog 【会计科目】“6051”不是已有的记录：请输入它的代码或名称，或从列表中选择。
        answer OK
        expect form frmShoppeFeeEdit
        expect txtIItem 6051
        click btnOk
        expect dialog-contains （6051）
        answer 1
        expect form frmShoppeFee
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FCostAcctID from T_Pos_CounterFeeInfo where FItemID = 1"), "4\n");
}
