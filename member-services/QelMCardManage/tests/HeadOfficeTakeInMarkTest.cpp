// `sync` and the start take in the cards head office made that the branch
// lacks by asking head office's record of changed cards which changed since
// the take-in's own mark, not by reading every card number; where the mark
// cannot be trusted (none, a branch of the previous version, another head
// office's record, a record gone back) every number is compared. A card the
// branch lost by hand, unknown to head office, shows which road was taken.
#include <gtest/gtest.h>

#include <string>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "ado/Connection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "sqldb/PgConnection.h"

namespace {

using QelMCardManage::HeadOfficeAlignment;
using QelMCardManage::HeadOfficeCards;

const std::string kTakenInMarkWhere = "where FCategory = 'VIP' and FKey = 'CardsTakenInRead'";
const std::string kTakenInMarkRow = "from t_SystemProfile " + kTakenInMarkWhere;

struct TakingBranch {
    // Head office a file, or a database of the server given.
    explicit TakingBranch(testsupport::PgCluster* server = nullptr)
        : tier(testsupport::ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, server) {}
    MemberTier tier;

    bool holds(const char* card) {
        return tier.shopValue(std::string("select count(*) from T_Pos_VipRecord where FCardId = '") + card + "'")
                   .toInteger() == 1;
    }
    // C002 lost at the branch alone: head office's record never hears of it,
    // only a comparison of every number finds it missing.
    void loseByHand() { tier.shop().shop().run("delete from T_Pos_VipRecord where FCardId = 'C002'"); }
    void makeAtHeadOffice(const std::string& card) { tier.shop().runOnHeadOffice(newCard(card)); }
    static std::string newCard(const std::string& card) {
        return "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus) values ('" + card +
               "', '01', '新卡', '2099-12-31', '0')";
    }
    std::string mark() {
        auto read = tier.shop().shop().run("select FValue " + kTakenInMarkRow);
        const auto* rows = read.lastResultSet();
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : std::string();
    }
    int takeIn() {
        const auto in = HeadOfficeCards::bringIn();
        EXPECT_EQ(in.failure, "");
        return in.cards;
    }
    void align() { EXPECT_EQ(HeadOfficeAlignment::bringInLine({}).failure, ""); }
};

TEST(HeadOfficeTakeInMark, ATakeInAsksOnlyForTheCardsHeadOfficeChangedSinceItsMark) {
    TakingBranch branch;
    branch.takeIn();
    EXPECT_NE(branch.mark(), "") << "the first take-in compares every number and keeps where it got to";

    branch.loseByHand();
    branch.makeAtHeadOffice("C100");
    branch.tier.shop().runOnHeadOffice("delete from T_Pos_VipRecord where FCardId = 'C003'");
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C100")) << "a card made at head office since the mark";
    EXPECT_FALSE(branch.holds("C002")) << "a card head office did not change is not asked for";
    // Deleted and made again under the same number: a change like any other.
    branch.tier.shop().shop().run("delete from T_Pos_VipRecord where FCardId = 'C100'");
    branch.tier.shop().runOnHeadOffice("delete from T_Pos_VipRecord where FCardId = 'C100'");
    branch.makeAtHeadOffice("C100");
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_EQ(branch.takeIn(), 0) << "nothing new";

    const struct {
        const char* why;
        std::string mark;
        std::string headOffice;
    } untrusted[] = {
        {"no mark", "delete " + kTakenInMarkRow, ""},
        {"a branch of the previous version: the alignment's mark alone",
         "delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardChangesRead'; update t_SystemProfile "
         "set FKey = 'CardChangesRead' " + kTakenInMarkWhere,
         ""},
        {"another head office's record", "update t_SystemProfile set FValue = 'elsewhere 1 0' " + kTakenInMarkWhere,
         ""},
        {"a record gone back (head office restored)",
         "update t_SystemProfile set FValue = left(FValue, charindex(' ', FValue)) + '999999999 0' " +
             kTakenInMarkWhere,
         ""},
        {"a record that lost rows", "", "delete from T_Pos_CardChange where FCardId = 'C001'"},
        {"no comparison of every number within a day",
         "update t_SystemProfile set FValue = '2000-01-01 00:00:00' where FCategory = 'VIP' and FKey = "
         "'CardsTakenInReadWhole'",
         ""},
    };
    for (const auto& untrust : untrusted) {
        SCOPED_TRACE(untrust.why);
        if (!untrust.mark.empty()) branch.tier.shop().shop().run(untrust.mark);
        if (!untrust.headOffice.empty()) branch.tier.shop().runOnHeadOffice(untrust.headOffice);
        EXPECT_EQ(branch.takeIn(), 1);
        EXPECT_TRUE(branch.holds("C002")) << "every number compared";
        branch.loseByHand();
        EXPECT_EQ(branch.takeIn(), 0) << "trusted again from the mark kept";
        EXPECT_FALSE(branch.holds("C002"));
    }
    // The mark as the previous version kept it, "source mark", without the
    // record's count of rows: every number compared once.
    const std::string counted = branch.mark();
    branch.tier.shop().shop().run("update t_SystemProfile set FValue = '" + counted.substr(0, counted.rfind(' ')) +
                                  "' " + kTakenInMarkWhere);
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C002")) << "a mark without the count";
}

// A card head office made after the take-in read its record and before the
// alignment read it: the alignment's mark moves past it, the take-in's does
// not, so the next sync takes it in.
TEST(HeadOfficeTakeInMark, ACardMadeAtHeadOfficeWhileTheBranchSyncedArrivesAtTheNextSync) {
    TakingBranch branch;
    branch.takeIn();
    branch.align();
    branch.takeIn();
    branch.makeAtHeadOffice("C200");
    branch.align();
    EXPECT_FALSE(branch.holds("C200"));
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C200"));
}

// A card whose writing transaction at head office (a server) took its stamp
// before the take-in read and committed after: not seen then, found by the
// next take-in, whose mark is the oldest transaction the read saw unfinished.
TEST(HeadOfficeTakeInMark, ACardWrittenAcrossTheTakeInsReadArrivesAtTheNextOne) {
    TakingBranch branch(&testsupport::PgCluster::shared());
    branch.takeIn();
    auto& headOffice = branch.tier.shop().serverHeadOffice()->connection();
    headOffice.exec("BEGIN");
    headOffice.exec(
        R"(INSERT INTO "T_Pos_VipRecord" ("FCardId", "FCardType", "FVipName", "FVipEndDate", "FCardStatus") )"
        R"(VALUES ('C300', '01', '新卡', timestamp '2099-12-31', '0'))");
    // The writer holds its transaction id (its stamp) before the read: a
    // read's mark at or above it would pass the card over for good.
    const auto writer = headOffice.query("SELECT txid_current_if_assigned()");
    ASSERT_FALSE(writer.at(0, 0).isNull());
    // A later writer on a connection of its own, committed before the read:
    // the read's snapshot then reaches past the open writer, so that only
    // its oldest unfinished transaction, not its highest, is a sound mark.
    ado::Connection later;
    later.open(branch.tier.shop().serverHeadOffice()->connectString());
    later.connection().exec(R"(UPDATE "T_Pos_VipRecord" SET "FVipName" = '后来' WHERE "FCardId" = 'C001')");
    later.close();
    EXPECT_EQ(branch.takeIn(), 0);
    EXPECT_FALSE(branch.holds("C300"));
    headOffice.exec("COMMIT");
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C300"));
}

}  // namespace
