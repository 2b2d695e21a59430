// A shop on the server and another writer beside the program (a tool, the
// host's own windows, another program on the same database) whose change
// has begun and is not committed: the member tier's save and delete wait for
// it and then hold their rules against what it did.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "BaseDataTier.h"
#include "automation/Error.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

using automation::Variant;
using testsupport::PgCluster;

// Card types 01 and 07, card C1 of type 01 with face number F1.
constexpr const char* kTypesAndACard =
    "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '普通卡'), ('07', '临时卡');\n"
    "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('C1', 'F1', '01', '0');\n";

class ServerShopBesideAnother : public ::testing::Test {
protected:
    testsupport::ServerDatabase set_ =
        (MemberTier::registerOnce(), testsupport::ServerDatabase::accountSet(PgCluster::shared(), kTypesAndACard));
    ShopLogin clerk_{"ConnectString={" + set_.connectString() +
                     "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                     "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7"};
    sqldb::PgConnection other_{PgCluster::shared().parameters(set_.name())};

    // Runs the member tier's call while the other writer's change stands,
    // which it commits once the call waits for it. Whether the call waited.
    bool whileTheOtherCommitsAfterAWait(const char* change, const std::function<void()>& call) {
        other_.exec(std::string("BEGIN; ") + change);
        bool waited = false;
        std::atomic<bool> done = false;
        std::thread committer([&] {
            waited = PgCluster::shared().waitForALockWait(set_.name(), [&] { return done.load(); });
            other_.exec("COMMIT");
        });
        call();
        done = true;
        committer.join();
        return waited;
    }
};

// The editor's save of a card's face number that the other writer's new card
// took meanwhile: refused in the rule's words, the card as it was.
TEST_F(ServerShopBesideAnother, ASaveOfAFaceNumberAnotherWriterTookIsRefusedInTheClerksWords) {
    auto card = dict({{"FCardId", "C1"}, {"FCardId_old", "C1"}, {"FCardFlowno", "FX"}});
    std::string told;
    const bool waited = whileTheOtherCommitsAfterAWait(
        R"(INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardFlowno", "FCardType") VALUES ('C2', 'FX', '01'))", [&] {
            try {
                vipMaintain("50")->call("Update", card);
            } catch (const automation::AutomationError& e) {
                told = e.description();
            }
        });
    EXPECT_TRUE(waited);
    EXPECT_EQ(told, "【卡面卡号】“FX”已被其他记录使用，不能重复：请重新输入。");
    EXPECT_EQ(set_.text("select FCardFlowno from T_Pos_VipRecord where FCardId = 'C1'"), "F1");
}

// The other writer saves a card of type 07 and holds the type as a foreign
// key holds it (as the engine's writes do): the delete of the type waits for
// it and then finds the type in use, and the type stays.
TEST_F(ServerShopBesideAnother, ADeleteOfACardTypeWaitsForASaveInFlightAndFindsItInUse) {
    bool deleted = true;
    const bool waited = whileTheOtherCommitsAfterAWait(
        R"(SELECT 1 FROM "T_Pos_VipType" WHERE "FTypeId" = '07' FOR KEY SHARE;
           INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardType") VALUES ('C7', '07'))",
        [&] { deleted = vipMaintain("51")->call("Delete", "07", true).toBool(); });
    EXPECT_TRUE(waited);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(automation::Err().description(), "当前会员卡类别已有业务发生或已被使用，不能删除！");
    EXPECT_EQ(set_.text("select type_name from T_Pos_VipType where FTypeId = '07'"), "临时卡");
}

}  // namespace
