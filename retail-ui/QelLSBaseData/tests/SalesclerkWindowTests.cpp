// The salesclerk windows (622) over a shop: add with the code, length and
// apostrophe checks, the default salesclerk's refusals, disable in use.
#include <gtest/gtest.h>

#include "RetailUiShop.h"

namespace {

// Clerk 0002 has a sale and 0001 has none, which decides whether disabling is refused. The default
// clerk 0000 is not inserted here but is in the table as well, so tests start from three clerks.
constexpr const char* kClerks = R"(
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values ('0001', '张三', '0', '');
insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values ('0002', '李四', '0', '');
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FPosNo, FItemID, FSaleMan) values ('0100001', '2024-01-01', 0, '01', 1, '0002');
)";

}  // namespace

// Walks the checks in one edit window, correcting one field at a time so that the next check is
// reached. A blank name keeps btnOk disabled, while a three-character code such as 012 is reported
// on the click. The eleven-character name counts 22 bytes against the limit of 20 and is reported
// as soon as it is set, without a click.
TEST(SalesclerkWindows, AddRefusesBadCodesNamesAndTakenCodesThenSavesTrimmed) {
    RetailUiShop shop(kClerks);
    shop.show(622, R"(
        expect form frmShopEmployeer
        click cmdAdd
        expect form frmShopEmployeerEdit
        expect disabled btnOk
        set txtID 012
        set txtName "   "
        expect disabled btnOk
        set txtName 王五
        click btnOk
        expect dialog 营业员编码必须为四个字符!
        answer OK
        set txtID 0001
        click btnOk
        expect dialog 当前编码已经存在!
        answer OK
        set txtID 0003
        set txtName 一二三四五六七八九十一
        expect dialog 【名称】最多只能输入20个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set txtName "O'Brien"
        click btnOk
        expect dialog 柜台营业员名称不允许特殊字符!
        answer OK
        set txtName 张三
        click btnOk
        expect dialog 营业员名称已经存在！
        answer OK
        set txtName " 王五 "
        set txtDesc " 二楼 "
        click btnOk
        expect form frmShopEmployeer
        expect lvInfo "4 rows, selected 4 \"0003\""
        click cmdOK
    )");
    // The blanks typed around the name and the note are gone from the stored row.
    EXPECT_EQ(shop.rows("select FSaleId, FSaleName, Status, Memo from T_Pos_ShopMan where FSaleId = '0003'"),
              "0003|王五|0|二楼\n");
    // One log text for the whole session: the refused attempts before the save logged nothing.
    EXPECT_EQ(shop.logTexts(), "营业员新增;");
}

// The code 0'1x is four characters long with its quote, so it passes the length check and must be
// stored literally. The count of 4 is the three starting clerks plus this one, which shows that
// the other rows survived.
TEST(SalesclerkWindows, ThePastedQuoteInACodeChangesNoStatement) {
    RetailUiShop shop(kClerks);
    shop.show(622, R"(
        click cmdAdd
        set txtID "0'1x"
        set txtName 赵六
        click btnOk
        expect form frmShopEmployeer
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FSaleId, FSaleName from T_Pos_ShopMan where FSaleName = '赵六'"), "0'1x|赵六\n");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_ShopMan").toInteger(), 4);
}

// List keys are K_ followed by the clerk's code. All three refusals come without a confirmation
// question, and the empty log shows that nothing was recorded for them.
TEST(SalesclerkWindows, TheDefaultSalesclerkCannotBeChangedDeletedOrDisabled) {
    RetailUiShop shop(kClerks);
    shop.show(622, R"(
        pick lvInfo K_0000
        click cmdModify
        expect dialog 缺省营业员不能被修改!
        answer OK
        click cmdDelete
        expect dialog 缺省营业员不能被删除!
        answer OK
        click cmdDisable
        expect dialog 缺省营业员不能被禁用!
        answer OK
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FSaleId, Status from T_Pos_ShopMan where FSaleId = '0000'"), "0000|0\n");
    EXPECT_EQ(shop.logTexts(), "");
}

// Clerk 0002 is refused outright because of the sale in kClerks. For 0001 the answer No leaves the
// clerk listed, so the same question can come again; after Yes the list drops to two rows and the
// selection falls on 0000.
TEST(SalesclerkWindows, DisablingAskesAndAClerkWithSalesStays) {
    RetailUiShop shop(kClerks);
    shop.show(622, R"(
        pick lvInfo K_0002
        click cmdDisable
        expect dialog 选择的对象已有业务发生，不能禁用！
        answer OK
        pick lvInfo K_0001
        click cmdDisable
        expect dialog "您是否真的要禁用“0001 张三”?"
        answer No
        click cmdDisable
        expect dialog "您是否真的要禁用“0001 张三”?"
        answer Yes
        expect lvInfo "2 rows, selected 1 \"0000\""
        click cmdOK
    )");
    // Disabling sets Status to 1 and keeps the row, although the list no longer shows it.
    EXPECT_EQ(shop.rows("select FSaleId, Status from T_Pos_ShopMan order by FSaleId"), "0000|0\n0001|1\n0002|0\n");
}

// The pick is by position, not by key, so the code found in row 1 tells the order: 0002 first when
// descending, 0000 first when ascending.
TEST(SalesclerkWindows, ClickingAColumnTwiceSortsDescendingThenAscending) {
    RetailUiShop shop(kClerks);
    shop.show(622, R"(
        sort lvInfo 1
        pick lvInfo 1
        expect lvInfo "3 rows, selected 1 \"0002\""
        sort lvInfo 1
        pick lvInfo 1
        expect lvInfo "3 rows, selected 1 \"0000\""
        click cmdOK
    )");
}
