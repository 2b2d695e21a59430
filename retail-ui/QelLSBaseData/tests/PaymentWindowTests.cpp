// The payment types (624) and non-sale income (625): one table, one code
// space. A payment type changes only its settlement type and writes the rest
// back as loaded; income items are added, changed and deleted with their
// currency, rate and account; neither type writes the other's rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RetailUiShop.h"
#include "layoutcheck/LayoutCheck.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace {

constexpr const char* kPayWayRows = R"(
insert into t_Settle (FItemID, FNumber, FName) values (1, '01', '现金');
insert into t_Settle (FItemID, FNumber, FName) values (3, '03', '支票');
insert into t_Account (FAccountID, FNumber, FName) values (3, '6001', '主营业务收入');
insert into t_Account (FAccountID, FNumber, FName) values (4, '6051', '其他业务收入');
update T_Pos_PaymentType set Rate = 0.5, FIncomAcctID = 3, FCostAcctID = 1, FPayMemo = '现金' where FPayWay = 'RMB';
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FIncomAcctID, FCostAcctID, FPayMemo)
    values ('ZZZ', '0', '自定', 0, 0, 0, '0', null, 0, '');
insert into T_Pos_PaymentType (FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FIncomAcctID, FCostAcctID, FPayMemo)
    values ('DEP', '1', '押金收入', 1, 0, 1, '0', 4, 0, '押金');
)";

}  // namespace

TEST(PaymentWindows, APaymentTypeChangesItsSettlementAndKeepsTheRestAsLoaded) {
    RetailUiShop shop(kPayWayRows);
    shop.show(624, R"(
        expect form frmPayMentType
        expect hidden cmdAdd
        expect hidden cmdDelete
        pick lvInfo K_RMB
        click cmdModify
        expect form frmPayMentTypeEdit
        expect disabled txtID
        expect disabled txtCurrence
        expect disabled txtName
        expect xwSettle 现金
        click xwSettle button
        expect dialog-contains 结算方式
        answer 2
        expect xwSettle 支票
        click btnOk
        expect form frmPayMentType
        pick lvInfo K_ZZZ
        click cmdModify
        expect txtRate ""
        set xwSettle 支票
        set xwSettle ""
        click btnOk
        expect form frmPayMentType
        click cmdOK
    )");
    // RMB's rate is its currency's; the settlement types as chosen, an emptied one 0.
    EXPECT_EQ(
        shop.rows("select FPayWay, FPayFlag, FPayName, Rate, FDefaultAmt, FCurrencyID, Is_Usesr, FIncomAcctID, "
                  "FCostAcctID, FPayMemo from T_Pos_PaymentType where FPayWay in ('RMB', 'ZZZ') order by FPayWay"),
        "RMB|0|人民币|1|0|1|1|3|3|现金\nZZZ|0|自定|0|0|0|0|NULL|0|NULL\n");
    EXPECT_EQ(shop.logTexts(), "前台付款方式修改;前台付款方式修改;");
}

// A settlement typed and left with Tab is taken as the lookup takes a pick,
// by its number or its name; one that names none is refused, and OK never
// closes with the settlement shown before kept silently.
TEST(PaymentWindows, ATypedSettlementIsTheOneSavedOrRefused) {
    RetailUiShop shop(kPayWayRows);
    shop.show(624, R"(
        pick lvInfo K_RMB
        click cmdModify
        expect xwSettle 现金
        set xwSettle 03
        key {TAB}
        expect xwSettle 支票
        click btnOk
        expect form frmPayMentType
        pick lvInfo K_ZZZ
        click cmdModify
        set xwSettle 无此结算
        click btnOk
        expect dialog 【结算方式】“无此结算”不是已有的记录：请输入它的代码或名称，或从列表中选择。
        answer OK
        expect form frmPayMentTypeEdit
        expect focus xwSettle
        set xwSettle 现金
        click btnOk
        expect form frmPayMentType
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FPayWay, FCostAcctID from T_Pos_PaymentType where FPayWay in ('RMB', 'ZZZ') order by "
                        "FPayWay"),
              "RMB|3\nZZZ|1\n");
}

// A settlement's name another shares is refused as shared, the number asked
// for, as every box that takes a record by typing does: the shared lookup,
// not a query of the window's own that took either.
TEST(PaymentWindows, ASettlementNameTwoShareAsksForTheNumber) {
    RetailUiShop shop(std::string(kPayWayRows) +
                      "insert into t_Settle (FItemID, FNumber, FName) values (9, '09', '支票');");
    shop.show(624, R"(
        pick lvInfo K_ZZZ
        click cmdModify
        set xwSettle 支票
        click btnOk
        expect dialog 【结算方式】“支票”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        expect focus xwSettle
        set xwSettle 09
        click btnOk
        expect form frmPayMentType
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FCostAcctID from T_Pos_PaymentType where FPayWay = 'ZZZ'"), "9\n");
}

// A settlement typed, then deleted or disabled by another clerk before 确定:
// refused as gone (looked up again by its id), nothing written, the box
// keeping what was typed.
TEST(PaymentWindows, ASettlementGoneAfterItWasTypedIsNotSaved) {
    for (const char* gone :
         {"delete from t_Settle where FItemID = 3", "update t_Settle set FDeleted = 1 where FItemID = 3"}) {
        SCOPED_TRACE(gone);
        RetailUiShop shop(kPayWayRows);
        testsupport::StagedScript clerk;
        clerk.script("pick lvInfo K_RMB\nclick cmdModify\nset xwSettle 03\nkey {TAB}\nexpect xwSettle 支票\n")
            .then([&] { shop.run(gone); })
            .script(R"(
                click btnOk
                expect dialog 【结算方式】“支票”已被删除或禁用，不能再使用：请重新选择。
                answer OK
                expect form frmPayMentTypeEdit
                expect xwSettle 支票
                click btnCancel
                expect dialog 数据已经修改，是否保存？
                answer No
                expect form frmPayMentType
                click cmdOK
            )");
        shop.show(624, clerk);
        EXPECT_EQ(shop.rows("select FCostAcctID from T_Pos_PaymentType where FPayWay = 'RMB'"), "1\n");
    }
}

TEST(PaymentWindows, IncomeItemsAreAddedChangedAndDeletedWithinTheirOwnRows) {
    RetailUiShop shop(kPayWayRows);
    shop.show(625, R"(
        expect form frmNonExchInCome
        click cmdAdd
        expect form frmNonExchInComeEdit
        set txtID RMB
        set txtName 人民币收入
        click btnOk
        expect dialog 当前非交易收入编码已经存在!
        answer OK
        set txtID TIP
        focus txtCurrence
        set txtCurrence hkd
        focus txtDesc
        expect txtCurrence 港币
        expect txtRate 0.92
        set txtRate 1.2.3
        click btnOk
        expect form frmNonExchInCome
        click cmdAdd
        set txtID OTH
        set txtName 其他收入
        focus txtItem
        key {F7}
        answer 2
        focus txtDesc
        expect txtItem 其他业务收入
        click btnOk
        expect form frmNonExchInCome
        pick lvInfo K_DEP
        click cmdModify
        expect form frmNonExchInComeEdit
        expect txtItem 其他业务收入
        focus txtCurrence
        set txtCurrence ""
        set txtDesc 会员卡押金
        click btnOk
        expect form frmNonExchInCome
        pick lvInfo K_TIP
        click cmdDelete
        expect dialog 是否确认删除当前前台非交易收入?
        answer Yes
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FPayWay, FPayFlag, FPayName, Rate, FCurrencyID, Is_Usesr, FIncomAcctID, FPayMemo "
                        "from T_Pos_PaymentType where FPayFlag = '1' or FPayWay = 'RMB' order by FPayWay"),
              "DEP|1|押金收入|1|0|0|4|会员卡押金\n"
              "OTH|1|其他收入|0|0|0|4|NULL\n"
              "RMB|0|人民币|0.5|1|1|3|现金\n");
}

// A currency and an account typed as a person at the terminal types them,
// one `set` after another and then 确定: each box takes the record it names
// as it is left, and the row stores what the window shows; a currency number
// that names none stops 确定 with the box as typed.
TEST(PaymentWindows, ACurrencyAndAnAccountTypedAndSavedStraightAwayAreTheOnesStored) {
    RetailUiShop shop(kPayWayRows);
    shop.show(625, R"(
        click cmdAdd
        set txtID TIP
        set txtName 小费收入
        set txtCurrence hkd
        set txtItem 6051
        click btnOk
        expect dialog-contains 6051
        answer 1
        expect form frmNonExchInCome
        pick lvInfo K_TIP
        click cmdModify
        expect txtCurrence HKD
        expect txtItem 其他业务收入
        set txtCurrence USX
        click btnOk
        expect dialog 输入的币别不存在！
        answer OK
        expect focus txtCurrence
        expect txtCurrence USX
        click btnCancel
        expect dialog 数据已经修改，是否保存？
        answer No
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select Rate, FCurrencyID, FIncomAcctID from T_Pos_PaymentType where FPayWay = 'TIP'"),
              "0.92|2|4\n");
}

TEST(PaymentWindows, AnIncomeItemWithoutCurrencyOrAccountSavesZeroAndNull) {
    RetailUiShop shop(kPayWayRows);
    shop.show(625, R"(
        click cmdAdd
        set txtID CSH
        set txtName 找零收入
        click btnOk
        expect form frmNonExchInCome
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FPayFlag, Rate, FCurrencyID, FIncomAcctID, Is_Usesr from T_Pos_PaymentType "
                        "where FPayWay = 'CSH'"),
              "1|0|0|NULL|0\n");
}

TEST(PaymentWindows, AtABranchThePaymentTypeWindowIsShortenedAndItsRowsStayClearOfTheButtons) {
    RetailUiShop shop(kPayWayRows, testsupport::ShopRole::BranchOwnCards);
    int height = 0;
    std::vector<std::string> faults{"the window was not shown"};
    const int cookie = ui::app().addChangeListener([&](ui::FormsChange change, ui::Form* form) {
        if (change != ui::FormsChange::Shown || !form || form->name() != "frmPayMentTypeEdit") return;
        height = form->height();
        faults = layoutcheck::layoutFaults(*form);
    });
    shop.show(624, R"(
        expect form frmPayMentType
        pick lvInfo K_RMB
        dblclick lvInfo
        expect form frmPayMentTypeEdit
        expect hidden txtItem
        expect ImgLine.Top 2280
        expect btnOk.Top 2475
        expect btnCancel.Top 2475
        click btnCancel
        expect form frmPayMentType
        click cmdOK
    )");
    ui::app().removeChangeListener(cookie);
    EXPECT_EQ(height, 3390);
    EXPECT_EQ(faults, std::vector<std::string>{});
}
