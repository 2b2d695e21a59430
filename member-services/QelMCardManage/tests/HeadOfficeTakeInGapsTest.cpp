// Head office's record of changed cards can lose what it held without its
// source changing: its rows deleted by hand (the record emptied), or the
// whole database put back from an older copy, after which new changes take
// stamps the branch's mark had already passed. A card head office holds and
// the branch lacks must still reach the branch: at its next take-in where the
// record holds fewer rows than the mark counted, else at the first take-in a
// day after the last comparison of every number.
#include <gtest/gtest.h>

#include <string>

#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace {

using QelMCardManage::HeadOfficeCards;

struct GapBranch {
    explicit GapBranch(testsupport::PgCluster* server = nullptr)
        : tier(testsupport::ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, server) {}
    MemberTier tier;

    bool holds(const std::string& card) {
        return tier.shopValue("select count(*) from T_Pos_VipRecord where FCardId = '" + card + "'").toInteger() == 1;
    }
    void makeAtHeadOffice(const std::string& card) {
        tier.shop().runOnHeadOffice(
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus) values ('" + card +
            "', '01', '新卡', '2099-12-31', '0')");
    }
    // Clerks at head office go on changing a card, one transaction each.
    void changeAtHeadOffice(int times) {
        for (int i = 0; i < times; ++i)
            tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FVipName = '改" + std::to_string(i) +
                                        "' where FCardId = 'C001'");
    }
    // The stamp the branch's take-in asks from next.
    int64_t takeInMark() {
        const std::string kept =
            tier.shopValue("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardsTakenInRead'")
                .toText();
        return std::stoll(kept.substr(kept.find(' ') + 1));
    }
    int64_t fileRecordHighest() {
        return tier.headOfficeValue("select coalesce(max(FStamp), 0) from T_Pos_CardChange").toInteger();
    }
    void takeIn() { EXPECT_EQ(HeadOfficeCards::bringIn().failure, ""); }
};

// Head office's record emptied (its rows deleted) after a card was made
// there and before the branch's next take-in.
TEST(HeadOfficeTakeInGaps, ACardMadeBeforeHeadOfficesChangeRecordWasEmptiedIsStillTakenIn) {
    {
        SCOPED_TRACE("head office a file");
        GapBranch branch;
        branch.takeIn();
        const int64_t mark = branch.takeInMark();
        branch.makeAtHeadOffice("C500");
        branch.tier.shop().runOnHeadOffice("delete from T_Pos_CardChange");
        // The stamps, begun again at 1, climb past the branch's mark.
        branch.changeAtHeadOffice(static_cast<int>(mark) + 1);
        branch.takeIn();
        EXPECT_TRUE(branch.holds("C500"));
    }
    {
        SCOPED_TRACE("head office on a server");
        GapBranch branch(&testsupport::PgCluster::shared());
        branch.takeIn();
        branch.makeAtHeadOffice("C500");
        branch.tier.shop().serverHeadOffice()->connection().exec(R"(DELETE FROM "T_Pos_CardChange")");
        branch.takeIn();
        EXPECT_TRUE(branch.holds("C500"));
    }
}

// Head office's file put back from a copy taken before a card was made and
// the branch took it in: the record goes back with it (the card's stamp and
// every stamp after it gone), and the cards head office makes after the
// restore take the stamps again from there.
TEST(HeadOfficeTakeInGaps, ACardMadeAfterHeadOfficeWasPutBackFromAnOlderCopyIsTakenIn) {
    GapBranch branch;
    branch.takeIn();
    const int64_t copied = branch.fileRecordHighest();  // the copy
    branch.makeAtHeadOffice("C600");
    branch.changeAtHeadOffice(5);
    branch.takeIn();
    ASSERT_TRUE(branch.holds("C600"));
    const int64_t mark = branch.takeInMark();
    // What the copy held: neither C600 nor the stamps after the copy.
    branch.tier.shop().runOnHeadOffice("delete from T_Pos_VipRecord where FCardId = 'C600'");
    branch.tier.shop().runOnHeadOffice("delete from T_Pos_CardChange where FStamp > " + std::to_string(copied));
    ASSERT_EQ(branch.fileRecordHighest(), copied);
    // After the restore: a new card, then the day's changes past the branch's mark.
    branch.makeAtHeadOffice("C700");
    branch.changeAtHeadOffice(static_cast<int>(mark - copied) + 1);
    // The record holds again as many rows as the branch's mark counted (C700
    // and C001 made good C600 and C001 lost): only the daily comparison of
    // every number finds the gap.
    branch.takeIn();
    branch.tier.shop().shop().run(
        "update t_SystemProfile set FValue = '" +
        vb::Format(automation::Variant(vb::DateAdd("d", -1, vb::Now())), "yyyy-mm-dd hh:nn:ss") +
        "' where FCategory = 'VIP' and FKey = 'CardsTakenInReadWhole'");
    branch.takeIn();
    EXPECT_TRUE(branch.holds("C700")) << "a card head office holds and the branch lacks";
}

}  // namespace
