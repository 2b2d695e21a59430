// A branch sharing cards asks head office which cards changed since its last
// alignment and compares only those; whenever it cannot trust where it got to
// (no mark, a mark of another head office's record, a record gone back or
// that lost rows, no whole comparison within a day, a head office of an
// earlier version), it compares every card. A copy the
// branch changed by hand, unknown to head office, shows which road was taken.
#include <gtest/gtest.h>

#include <string>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "schema/CardChanges.h"
#include "schema/DatabaseCreator.h"
#include "testsupport/OtherDatabaseTransaction.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TestDatabase.h"

namespace {

using QelMCardManage::HeadOfficeAlignment;

constexpr const char* kMark = "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardChangesRead'";

struct Branch {
    // Head office a file, or a database of the server given.
    explicit Branch(testsupport::PgCluster* server = nullptr)
        : tier(testsupport::ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, server) {}
    MemberTier tier;

    std::string nameAtBranch(const char* card) {
        return tier.shopValue(std::string("select FVipName from T_Pos_VipRecord where FCardId = '") + card + "'")
            .toText();
    }
    // C002's name changed at the branch alone: head office's record never
    // hears of it, only a comparison of every card finds it.
    void changeByHand() {
        tier.shop().shop().run("update T_Pos_VipRecord set FVipName = '本店改' where FCardId = 'C002'");
    }
    // Where the branch's last alignment got to ("" for nowhere).
    std::string mark() {
        auto read = tier.shop().shop().run(kMark);
        const auto* rows = read.lastResultSet();
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : std::string();
    }
    HeadOfficeAlignment::InLine sync() {
        auto inLine = HeadOfficeAlignment::bringInLine({});
        EXPECT_EQ(inLine.failure, "");
        return inLine;
    }
};

TEST(HeadOfficeChangedCards, ASyncComparesOnlyTheCardsChangedAtHeadOfficeSinceTheLastOne) {
    Branch branch;
    branch.sync();
    const std::string mark = branch.mark();
    EXPECT_NE(mark, "") << "the first alignment of every card keeps where it got to";

    branch.changeByHand();
    branch.tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FVipName = '张三丰' where FCardId = 'C001'");
    branch.tier.shop().runOnHeadOffice("delete from T_Pos_VipRecord where FCardId = 'C003'");
    const auto inLine = branch.sync();
    EXPECT_EQ(branch.nameAtBranch("C001"), "张三丰");
    EXPECT_EQ(inLine.aligned, 1);
    EXPECT_EQ(inLine.compared, 2) << "the card changed and the card deleted";
    ASSERT_EQ(inLine.gone.size(), 1u) << "a card head office deleted is a change too";
    EXPECT_EQ(inLine.gone[0].card, "C003");
    EXPECT_EQ(branch.nameAtBranch("C002"), "本店改") << "a card head office did not change is not read";
    EXPECT_NE(branch.mark(), mark);
    EXPECT_EQ(branch.sync().compared, 0) << "nothing new: no card is read";

    // Where the mark cannot be trusted, every card is compared, and the mark
    // is kept again for the next sync.
    const struct {
        const char* why;
        std::string mark;
        std::string headOffice;
    } untrusted[] = {
        {"no mark", "delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardChangesRead'", ""},
        {"another head office's record",
         "update t_SystemProfile set FValue = 'elsewhere 1 0' where FCategory = 'VIP' and FKey = 'CardChangesRead'",
         ""},
        {"a record gone back (head office restored)",
         "update t_SystemProfile set FValue = left(FValue, charindex(' ', FValue)) + '999999999 0' where FCategory = "
         "'VIP' and FKey = 'CardChangesRead'",
         ""},
        // A row of head office's record lost below its highest stamp: the
        // record can still have given the mark.
        {"a record that lost rows", "", "delete from T_Pos_CardChange where FCardId = 'C002'"},
        {"no comparison of every card within a day",
         "update t_SystemProfile set FValue = '2000-01-01 00:00:00' where FCategory = 'VIP' and FKey = "
         "'CardChangesReadWhole'",
         ""},
    };
    for (const auto& untrust : untrusted) {
        SCOPED_TRACE(untrust.why);
        if (!untrust.mark.empty()) branch.tier.shop().shop().run(untrust.mark);
        if (!untrust.headOffice.empty()) branch.tier.shop().runOnHeadOffice(untrust.headOffice);
        branch.sync();
        EXPECT_EQ(branch.nameAtBranch("C002"), "李四");
        branch.changeByHand();
        branch.sync();
        EXPECT_EQ(branch.nameAtBranch("C002"), "本店改") << "trusted again from the mark kept";
    }
    // The mark as the previous version kept it, "source mark", without the
    // record's count of rows: every card compared once.
    const std::string counted = branch.mark();
    branch.tier.shop().shop().run("update t_SystemProfile set FValue = '" + counted.substr(0, counted.rfind(' ')) +
                                  "' where FCategory = 'VIP' and FKey = 'CardChangesRead'");
    branch.sync();
    EXPECT_EQ(branch.nameAtBranch("C002"), "李四") << "a mark without the count";
}

TEST(HeadOfficeChangedCards, AHeadOfficeOfAnEarlierVersionIsComparedWholeUntilItsUpgradeAndOnceAfter) {
    Branch branch;
    // As an earlier version made head office: no record of changed cards.
    auto& headOffice = branch.tier.shop().headOffice()->db();
    headOffice.exec(
        "DROP TRIGGER T_Pos_VipRecord_Inserted; DROP TRIGGER T_Pos_VipRecord_Updated; DROP TRIGGER "
        "T_Pos_VipRecord_Deleted; DROP TABLE T_Pos_CardChange; DROP TABLE T_Pos_CardChangeSource;");
    for (int sync = 0; sync < 2; ++sync) {
        branch.changeByHand();
        branch.sync();
        EXPECT_EQ(branch.nameAtBranch("C002"), "李四") << "sync " << sync;
    }
    EXPECT_EQ(branch.mark(), "") << "no mark without head office's record";

    branch.tier.shop().runOnHeadOffice(
        "insert into T_Pos_BranchLink (FBranchNo, FBranchID) select '77', 77 where not exists (select 1 from "
        "T_Pos_BranchLink)");
    schema::upgradeAccountSet(headOffice);
    EXPECT_TRUE(schema::keepsCardChanges(headOffice)) << "a head office its branches joined keeps the record";
    branch.changeByHand();
    branch.sync();
    EXPECT_EQ(branch.nameAtBranch("C002"), "李四") << "the first sync after the upgrade compares every card";
    branch.changeByHand();
    branch.sync();
    EXPECT_EQ(branch.nameAtBranch("C002"), "本店改") << "then only what changed";
}

// Head office on a server that another program shares, whose writer stays
// in a transaction in a database of its own the whole time: a sync compares
// what head office changed since the last one, not every card written since
// that writer began.
TEST(HeadOfficeChangedCards, ALongWriterInAnotherDatabaseOfTheServerMakesNoSyncCompareMore) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::OtherDatabaseTransaction elsewhere(server);
    Branch branch(&server);
    branch.sync();
    branch.changeByHand();
    branch.tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FVipName = '张三丰' where FCardId = 'C001'");
    const auto inLine = branch.sync();
    EXPECT_EQ(branch.nameAtBranch("C001"), "张三丰");
    EXPECT_EQ(inLine.compared, 1);
    EXPECT_EQ(branch.nameAtBranch("C002"), "本店改") << "a card head office did not change is not read";
    EXPECT_EQ(branch.sync().compared, 0) << "nothing new";
}

}  // namespace
