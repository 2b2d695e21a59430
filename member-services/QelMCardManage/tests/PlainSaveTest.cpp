// A member-card tier made plainly, as a script or another component creates
// it, saves without the call monitor's unit of work around it: its own write
// transaction is all that undoes a save whose later step fails.
#include <gtest/gtest.h>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/DynamicObject.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"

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

// The session stops while a save writes (here the log service asks
// something and the terminal closes): the stop goes on to whoever runs the
// session, through the tier's own transaction and through the unit of work
// of the call monitor, nothing of the save is left, and the next save
// writes.
TEST(PlainSave, AStopOfTheSessionDuringASaveGoesOnAndLeavesNothingOfIt) {
    struct InputEnded : automation::SessionStop {
        InputEnded() : SessionStop("input ended") {}
    };
    MemberTier tier(testsupport::ShopRole::StandAlone, memberRows());
    const QelMCardManage::MoneyOperation operation{
        "update T_Pos_VipRecord set FAccNum = FAccNum + 5 where FCardId = 'C001'\r\n"
        "insert T_Pos_VipGiftList (FCardId, FVipNum, flag) select 'C001', 5, '1'",
        "会员卡积分", 1};
    {
        automation::Registry::Override services;
        services.add("QelBasqBase.LogServer", [] {
            auto log = std::make_shared<automation::DynamicObject>("LogServer");
            log->on("WriteLog", [](std::span<automation::Variant>) -> automation::Variant { throw InputEnded(); });
            return log;
        });
        for (const bool monitored : {false, true}) {
            SCOPED_TRACE(monitored ? "through the call monitor" : "made plainly");
            automation::Err().clear();
            const auto maintain = monitored ? tier.throughFactory() : tier.plainly();
            EXPECT_THROW(maintain->saveMoneyOperation(tier.loginProperties(), operation), InputEnded);
            EXPECT_EQ(automation::Err().number(), 0) << "no error was trapped";
            EXPECT_EQ(tier.shopValue("select FAccNum from T_Pos_VipRecord where FCardId = 'C001'").toReal(), 100);
            EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipGiftList").toInteger(), 0);
        }
    }
    tier.throughFactory()->saveMoneyOperation(tier.loginProperties(), operation);
    EXPECT_EQ(tier.shopValue("select FAccNum from T_Pos_VipRecord where FCardId = 'C001'").toReal(), 105);
    EXPECT_EQ(tier.shopValue("select count(*) from T_Pos_VipGiftList").toInteger(), 1);
}

}  // namespace
