// The POS terminal windows (47) over a shop: viewing a terminal (no OK, the
// local address in an empty IP box), deleting after a confirmation, a
// terminal in use, and the unregister caption.
#include <gtest/gtest.h>

#include "RetailUiShop.h"
#include "system/LocalAddress.h"

namespace {

// 01 is registered, has no address and no sales. 02 is unregistered and has a sale, tied to it by
// FPosNo. 03 is marked deleted, so the list leaves it out by default.
constexpr const char* kTerminals = R"(
insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, FRegeditFlag) values ('01', 'POS-01', '', '00-1A-01', 0, 1);
insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, FRegeditFlag) values ('02', 'POS-02', '192.168.1.12', '00-1A-02', 0, 0);
insert into T_Pos_RegPos (PosID, HostName, HostIP, POSDesc, Fbranchid, FRegeditFlag, IsDelete) values ('03', 'POS-03', '192.168.1.13', '', 0, 0, 1);
insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FPosNo, FItemID) values ('0200001', '2024-01-01', 0, '02', 1);
)";

}  // namespace

// The window shows a terminal and saves nothing: no 确定, and its boxes take
// no typing (a text typed would go nowhere).
TEST(PosTerminalWindows, ATerminalIsShownWithoutOkAndAnEmptyAddressShowsTheLocalOne) {
    RetailUiShop shop(kTerminals);
    // The expected address is asked of the machine running the test and joined into the script, so
    // no fixed address is assumed. The unregister button is hidden here, yet its enabled state
    // still follows the selected row: on for 01 with flag 1, off for 02 with flag 0.
    std::string shown = shop.show(47, R"(
        expect form frmPos
        expect hidden cmdAdd
        expect hidden cmdModify
        expect hidden cmdUnReg
        expect cmdOK.Caption 关闭(&E)
        expect lvInfo "2 rows, selected 1 \"01\""
        expect enabled cmdUnReg
        dblclick lvInfo K_01
        expect form frmPosEdit
        show
        expect hidden btnOk
        expect txtIP ")" + sys::localIPv4Address() +
                                          R"("
        expect LbV(0).Caption 机号
        expect txtID.Locked True
        expect txtHostName.Locked True
        expect txtIP.Locked True
        expect txtPOSDesc.Locked True
        click btnCancel
        expect form frmPos
        pick lvInfo K_02
        expect disabled cmdUnReg
        expect cmdUnReg.Caption 反注册(&U)
        click cmdOK
    )");
    // The local address was only displayed; the stored one must still be empty.
    EXPECT_EQ(shop.rows("select HostName, HostIP from T_Pos_RegPos where PosID = '01'"), "POS-01|\n");
    EXPECT_NE(shown.find("POS机 - 修改"), std::string::npos) << shown;
}

TEST(PosTerminalWindows, DeleteAsksFirstAndATerminalInUseStays) {
    RetailUiShop shop(kTerminals);
    // For 02 the sale is reported at once and no question is asked. For 01, No keeps both the row
    // and its selection, so the second click needs no new pick; after Yes the selection moves to
    // 02.
    shop.show(47, R"(
        pick lvInfo K_02
        click cmdDelete
        expect dialog 选择的对象已有业务发生，不能删除！
        answer OK
        pick lvInfo K_01
        click cmdDelete
        expect dialog 是否确认删除当前POS机?
        answer No
        expect lvInfo "2 rows, selected 1 \"01\""
        click cmdDelete
        expect dialog 是否确认删除当前POS机?
        answer Yes
        expect lvInfo "1 rows, selected 1 \"02\""
        click cmdOK
    )");
    // 03 is still in the table although the list did not show it.
    EXPECT_EQ(shop.rows("select PosID from T_Pos_RegPos order by PosID"), "02\n03\n");
    // One entry for the one deletion carried out; the attempt on 02 and the answer No leave none.
    EXPECT_EQ(shop.logTexts(), "POS机删除;");
}

TEST(PosTerminalWindows, DisabledTerminalsAreListedRedWhenTheSettingShowsThem) {
    // The setting is changed in the shop's starting data, so it is in force when the window first
    // loads its list.
    RetailUiShop shop(std::string(kTerminals) +
                      "update t_SystemProfile set FValue = '1' where FCategory = 'Base' and FKey = 'DisplayDeleted';");
    // With the setting on, 03 makes the third row. It can be deleted but not modified, and a
    // double click obeys the same rule: the list stays in front and no edit window opens.
    shop.show(47, R"(
        expect lvInfo "3 rows, selected 1 \"01\""
        pick lvInfo K_03
        expect enabled cmdDelete
        expect disabled cmdModify
        dblclick lvInfo K_03
        expect form frmPos
        click cmdOK
    )");
}
