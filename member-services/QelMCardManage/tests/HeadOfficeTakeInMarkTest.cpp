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
#include "sqldb/Database.h"

namespace {

using QelMCardManage::HeadOfficeAlignment;
using QelMCardManage::HeadOfficeCards;

const std::string kMarkWhere = "where FCategory = 'VIP' and FKey = 'CardsTakenInRead'";
const std::string kMarkRow = "from t_SystemProfile " + kMarkWhere;

struct Branch {
    MemberTier tier{testsupport::ShopRole::BranchSharedOnline, memberRows(), memberRows()};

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
        auto read = tier.shop().shop().run("select FValue " + kMarkRow);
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
    Branch branch;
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
    } untrusted[] = {
        {"no mark", "delete " + kMarkRow},
        {"a branch of the previous version: the alignment's mark alone",
         "delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardChangesRead'; update t_SystemProfile "
         "set FKey = 'CardChangesRead' " + kMarkWhere},
        {"another head office's record", "update t_SystemProfile set FValue = 'elsewhere 1' " + kMarkWhere},
        {"a record gone back (head office restored)",
         "update t_SystemProfile set FValue = left(FValue, charindex(' ', FValue)) + '999999999' " + kMarkWhere},
    };
    for (const auto& untrust : untrusted) {
        SCOPED_TRACE(untrust.why);
        branch.tier.shop().shop().run(untrust.mark);
        EXPECT_EQ(branch.takeIn(), 1);
        EXPECT_TRUE(branch.holds("C002")) << "every number compared";
        branch.loseByHand();
        EXPECT_EQ(branch.takeIn(), 0) << "trusted again from the mark kept";
        EXPECT_FALSE(branch.holds("C002"));
    }
}

// A card head office made after the take-in read its record and before the
// alignment read it: the alignment's mark moves past it, the take-in's does
// not, so the next sync takes it in.
TEST(HeadOfficeTakeInMark, ACardMadeAtHeadOfficeWhileTheBranchSyncedArrivesAtTheNextSync) {
    Branch branch;
    branch.takeIn();
    branch.align();
    branch.takeIn();
    branch.makeAtHeadOffice("C200");
    branch.align();
    EXPECT_FALSE(branch.holds("C200"));
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C200"));
}

// A card whose writing transaction at head office was open while the
// take-in read: not seen then, found by the next take-in.
TEST(HeadOfficeTakeInMark, ACardWrittenAcrossTheTakeInsReadArrivesAtTheNextOne) {
    Branch branch;
    branch.takeIn();
    auto& headOffice = branch.tier.shop().headOffice()->db();
    headOffice.exec("BEGIN; " + Branch::newCard("C300"));
    EXPECT_EQ(branch.takeIn(), 0);
    headOffice.exec("COMMIT");
    EXPECT_EQ(branch.takeIn(), 1);
    EXPECT_TRUE(branch.holds("C300"));
}

}  // namespace
