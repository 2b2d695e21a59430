// A cashier number that is no number (pasted: the keys give only digits) is
// refused with a word, whether the focus is still in its box when OK is
// clicked (the box keeps it) or the number was put there while the focus
// was elsewhere (the save stops); the number then typed is saved.
#include <gtest/gtest.h>

#include <string>

#include "RetailUiShop.h"

TEST(CashierNumber, ANumberThatIsNoNumberIsRefusedWithAWordAndNothingIsSaved) {
    for (const char* pasted : {"focus txtNumber\nset txtNumber \"01'3\"", "set txtNumber \"01'3\""}) {
        RetailUiShop shop;
        shop.show(49, std::string(R"(
            click tblItem iNew
            set txtName 王收银
            set txtPassWord 1
            click cmdSelAll
            )") + pasted + R"(
            click btnOk
            expect dialog “01'3”不是数字，【编码】需要输入数字。
            answer OK
            expect form frmCashierEdit
            expect focus txtNumber
            set txtNumber 0103
            click btnOk
            expect form frmCashier
            click tblItem iExit
        )");
        EXPECT_EQ(shop.rows("select FCashierNo, FCashierName from T_Pos_cashier"), "0103|王收银\n") << pasted;
    }
}
