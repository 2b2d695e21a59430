// A member-card tier made plainly, as a script or another component creates
// it, saves without the call monitor's unit of work around it: its own write
// transaction is all that undoes a save whose later step fails.
#include <gtest/gtest.h>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"

namespace {

TEST(PlainSave, AMoneyOperationWhoseLogRowCannotBeWrittenLeavesNothingOfItsBatch) {
    MemberTier tier(testsupport::ShopRole::StandAlone, memberRows());
    tier.shop().shop().run("drop table t_HostLog");
    const QelMCardManage::MoneyOperation operation{
        "update T_Pos_VipRecord set FAccNum = FAccNum + 5 where FCardId = 'C001'\r\n"
        "insert T_Pos_VipGiftList (FCardId, FVipNum, flag) select 'C001', 5, '1'",
        "会员卡积分", 1};
    try {
        tier.plainly()->saveMoneyOperation(tier.loginProperties(), operation);
        FAIL() << "a save without its log row must be refused";
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(e.description().find("操作日志未能写入"), std::string::npos) << e.description();
    }
    EXPECT_EQ(tier.shopValue("select FAccNum from T_Pos_VipRecord where FCardId = 'C001'").toReal(), 100);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipGiftList").toInteger(), 0);
}

}  // namespace
