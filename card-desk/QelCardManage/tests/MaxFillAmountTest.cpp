// The largest top-up of the member settings: 0 means no limit, so a
// negative one, which the top-up would read as no limit, is refused.
#include <gtest/gtest.h>

#include <string>

#include "DeskShop.h"
#include "automation/Registry.h"
#include "ui/Session.h"

namespace {

std::string storedMaxFill(DeskShop& shop) {
    return shop.value("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'MaxFillAmount'");
}

}  // namespace

TEST(MemberSettingsMaxFill, ANegativeLargestTopUpIsRefusedTypedOrStored) {
    // The limit is already negative in the database, and the clerk first changes only another box,
    // so the first refusal shows that the save checks the stored limit too. The second tries
    // -0.01, just below the allowed 0.
    DeskShop shop("update t_SystemProfile set FValue = '-5.00' where FCategory = 'VIP' and FKey = 'MaxFillAmount';");
    ui::Session s(R"(
        set chkBranchShareMem 1
        click cmdSave
        expect dialog 储值卡最大充值金额不能小于0（0表示不限制）！
        answer OK
        expect SSTabConfig.Tab 1
        expect focus fltMaxFillAmount
        set fltMaxFillAmount -0.01
        click cmdSave
        expect dialog 储值卡最大充值金额不能小于0（0表示不限制）！
        answer OK
        set fltMaxFillAmount 500
        click cmdSave
        expect dialog 已保存
        answer OK
        expect disabled cmdSave
        click cmdExit
    )");
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 2);
    EXPECT_TRUE(s.finished());
    // Compared as a number, so that 500 and 500.00 both pass.
    EXPECT_DOUBLE_EQ(std::stod(storedMaxFill(shop)), 500);
    // The box ticked before the two refusals is written by the save that finally goes through.
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchShareMem'"),
              "1");
}
