/*
 * Exercises the tier's free functions that lean on host services: the login properties, the access
 * check, the operation log and the reading of a single field. Each test builds its own MemberTier
 * over a stand-alone shop before calling them, because the login, the data source and the tables
 * come from it. Where a service has to answer in a special way, an Override in the automation
 * registry replaces it by name for the rest of that test. Failures arrive in three ways, as a
 * false answer, as a dialog that ui::Session collects, or as a raised error, and the tests pin
 * down which function uses which.
 */
#include <gtest/gtest.h>

#include <string>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/PublicFunctions.h"
#include "automation/DynamicObject.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"

namespace {

using namespace QelMCardManage;
using automation::Variant;
using testsupport::ShopRole;

// A clerk without rights on the member objects.
const char* const kClerk = "insert into t_User (FUserID, FName, FType, FGroupID) values (20001, 'clerk', 0, 0);";

TEST(HostServices, TheLoginPropertiesComeFromTheSharedProperties) {
    MemberTier tier(ShopRole::StandAlone, memberRows());
    EXPECT_EQ(GetPropsString(), tier.loginProperties());
    EXPECT_EQ(tier.plainly()->propsString(), tier.loginProperties());

    // A service put in the shared properties' place is the one asked, by
    // the process and the name.
    automation::Registry::Override services;
    services.add("QelPropsMgr.ShareProps", [] {
        auto standIn = std::make_shared<automation::DynamicObject>("ShareProps");
        standIn->on("GetProperty", [](std::span<Variant> args) -> Variant {
            return "stand-in " + args[1].toString() + " of " + std::to_string(args[0].toLong() > 0);
        });
        return standIn;
    });
    EXPECT_EQ(GetPropsString(), "stand-in PropsString of 1");
}

TEST(HostServices, AccessCheckAnswersForTheLoggedInUser) {
    MemberTier admin(ShopRole::StandAlone, memberRows());
    EXPECT_TRUE(CheckAccess(*admin.dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.create"));
}

TEST(HostServices, ARefusedRightIsShownByTheSecurityService) {
    // The clerk's row joins the shop's seed and 20001 makes that user the login, so the check
    // fails for want of a right and not for want of a user.
    MemberTier clerk(ShopRole::StandAlone, memberRows() + kClerk, {}, 20001);
    ui::Session session("answer OK");
    EXPECT_FALSE(CheckAccess(*clerk.dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.create"));
    EXPECT_EQ(session.dialogs().size(), 1u) << "the service's own refusal, no error dialog";
}

TEST(HostServices, AFailingAccessCheckIsShownAsAnErrorAndRefuses) {
    // A login naming nobody of the account set: the security service fails.
    MemberTier stranger(ShopRole::StandAlone, memberRows(), {}, 777);
    ui::Session session("answer OK");
    EXPECT_FALSE(CheckAccess(*stranger.dataSource(), 70, 600, 32, "x"));
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_EQ(ui::messageBoxIcon(session.dialogs()[0].request.style), "Critical");
    // The trapped error's number is still in Err() after the false answer, so a caller can tell a
    // failed check from a plain refusal.
    EXPECT_NE(automation::Err().number(), 0);
}

TEST(HostServices, AStopOfTheSessionPassesTheAccessChecksErrorHandler) {
    // The security service asks the person something and the terminal closes.
    struct InputEnded : automation::SessionStop {
        // EXPECT_THROW below names this very type, so an error handler that answered false or
        // raised another error in its place would fail the test.
        InputEnded() : SessionStop("input ended") {}
    };
    MemberTier tier(ShopRole::StandAlone, memberRows());
    automation::Registry::Override services;
    services.add("QelBasqBase.SecurityInfo", [] {
        auto security = std::make_shared<automation::DynamicObject>("SecurityInfo");
        security->on("AccessCheck", [](std::span<Variant>) -> Variant { throw InputEnded(); });
        return security;
    });
    // Err() is shared between tests, and the one above ends with a number in it; without clearing
    // it the check for 0 could fail on a leftover.
    automation::Err().clear();
    EXPECT_THROW(CheckAccess(*tier.dataSource(), 70, 600, 32, "ZarMCardManage.MCMaintain.create"), InputEnded);
    EXPECT_EQ(automation::Err().number(), 0) << "no error was trapped";
}

TEST(HostServices, TheOperationLogTakesTheLoginsMachineWhenOneIsMissing) {
    MemberTier tier(ShopRole::StandAlone, memberRows());
    std::string description(300, 'x');
    // Only the address is empty here, yet the name "MYBOX" is dropped as well: name and address
    // are taken as a pair.
    EXPECT_TRUE(WriteOperationLog(*tier.dataSource(), "MCM0001", 5, description, "MYBOX", ""));
    auto row = tier.shop().shop().run(
        "select FUserID, FFunctionID, FType, FDescription, FMachineName, FIPAddress from t_HostLog");
    ASSERT_EQ(row.firstResultSet()->rowCount(), 1u);
    EXPECT_EQ(row.firstResultSet()->at(0, 0).toInteger(), 16394);
    EXPECT_EQ(row.firstResultSet()->at(0, 1).toText(), "MCM0001");
    EXPECT_EQ(row.firstResultSet()->at(0, 2).toInteger(), 5);
    // The 300 characters are cut to 250 and three dots are added, so 253 are stored.
    EXPECT_EQ(row.firstResultSet()->at(0, 3).toText(), std::string(250, 'x') + "...");
    EXPECT_EQ(row.firstResultSet()->at(0, 4).toText(), "DESK-07") << "both from the login, not the name given";
    EXPECT_EQ(row.firstResultSet()->at(0, 5).toText(), "10.1.2.7");

    // With both given, neither is replaced by the login's. The description "d" tells this row from
    // the first one.
    EXPECT_TRUE(WriteOperationLog(*tier.dataSource(), "MCM0001", 5, "d", "MYBOX", "1.1.1.1"));
    EXPECT_EQ(tier.shopValue("select FMachineName from t_HostLog where FDescription = 'd'").toText(), "MYBOX");
}

// The missing table raises nothing to the caller: a log that fails must not break off the
// operation being logged.
TEST(HostServices, AnOperationLogThatCannotBeWrittenOnlyAnswersFalse) {
    MemberTier tier(ShopRole::StandAlone, memberRows());
    tier.shop().shop().run("drop table t_HostLog");
    EXPECT_FALSE(WriteOperationLog(*tier.dataSource(), "MCM0001", 5, "d", "", ""));
}

TEST(HostServices, FieldValuesOfMemberQueries) {
    MemberTier tier(ShopRole::StandAlone, memberRows());
    EXPECT_EQ(GetMCFieldValue("select FVipName from T_Pos_VipRecord where FCardId = 'C001'", "FVipName").toString(),
              "张三");
    // No row gives an empty text, while a row whose column is Null gives Null, as C002's password
    // does below. A query that fails raises instead of giving either.
    Variant none = GetMCFieldValue("select FVipName from T_Pos_VipRecord where FCardId = 'C999'", "FVipName");
    EXPECT_TRUE(none.isString());
    EXPECT_EQ(none.toString(), "");
    EXPECT_TRUE(GetMCFieldValue("select password from T_Pos_VipRecord where FCardId = 'C002'", "password").isNull());
    EXPECT_THROW(GetMCFieldValue("select x from T_Pos_NoSuchTable", "x"), automation::AutomationError);
}

}  // namespace
