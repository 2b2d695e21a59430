// What a branch sharing cards takes in from head office, each figure as
// head office holds it: a type whose rules differ from head office's in one
// rate by a few hundredths takes head office's rules; a change from a card
// the branch holds to one only head office holds brings the new card in
// before the move; and the installation a save records is that of the shop
// logged in, when a second shop is opened on the same thread.
#include <gtest/gtest.h>

#include <string>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"
#include "sqldb/Database.h"
#include "ui/Session.h"

namespace {

using namespace QelMCardManage;
using testsupport::ShopRole;

std::string pointsToMoney(const char* rate) {
    return memberRows() + "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate) values ('02', 100, " + rate +
           ");\n";
}

std::string text(const sqldb::Value& value) { return value.isNull() ? "<null>" : value.toText(); }

TEST(HeadOfficeTakeIn, ATypeWhoseOneRateDiffersByHundredthsTakesHeadOfficesRules) {
    // Rates that read alike to one decimal place.
    MemberTier tier(ShopRole::BranchSharedOnline, pointsToMoney("0.10"), pointsToMoney("0.14"));
    const auto in = HeadOfficeCards::bringIn();
    EXPECT_EQ(in.failure, "");
    EXPECT_EQ(in.typesInLine, 1);
    EXPECT_DOUBLE_EQ(tier.shopValue("select FZhRate from T_Pos_VipPointToAmt where FTypeId = '02'").toReal(), 0.14);
    EXPECT_EQ(HeadOfficeCards::bringIn().typesInLine, 0) << "held as head office holds it";
}

TEST(HeadOfficeTakeIn, AChangeFromAHeldCardToOneOnlyHeadOfficeHoldsTakesTheNewCardInFirst) {
    const std::string unissued =
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) values "
        "('N900', '01', '', '2099-12-31', '9', '" +
        MemberCardCodec::EncryptAmount("0") + "');\n";
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows() + unissued);
    ui::Session session;
    EXPECT_EQ(tier.throughFactory()->changeMemberCard(automation::Variant("C001"), "C001", "N900", "01"), 1)
        << automation::Err().description();
    EXPECT_TRUE(ReplayWaitingChanges());
    EXPECT_EQ(text(tier.shopValue("select FCardStatus from T_Pos_VipRecord where FCardId = 'C001'")), "3");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  text(tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'N900'"))),
              "50");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  text(tier.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'N900'"))),
              "50");
    EXPECT_TRUE(session.dialogs().empty());
}

// Head office as an earlier version left it: of three cards the branch
// lacks, two share a face number (head office's upgrade named them and kept
// them as they are). Every card comes in, told as many, the face number on one
// of the two. A card the branch cannot write (a name in a character its
// columns do not hold, put there past head office's own check) is told, and
// the cards said taken are the cards the branch holds.
TEST(HeadOfficeTakeIn, CardsSharingAFaceNumberAtHeadOfficeComeInAndTheCountIsOfThoseTaken) {
    auto card = [](const char* number, const char* face) {
        return std::string(
                   "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
                   "FResidualAmt, FCardFlowno) values ('") +
               number + "', '01', '新卡', '2099-12-31', '0', '0', '" + face + "');\n";
    };
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(),
                    memberRows() + card("N101", "F1") + card("N102", "F2") + card("N103", "F3"));
    auto& headOffice = tier.shop().headOffice()->db();
    headOffice.exec(
        "drop index UX_T_Pos_VipRecord_FCardFlowno; "
        "update T_Pos_VipRecord set FCardFlowno = 'f1 ' where FCardId = 'N102'");
    auto held = [&](const char* sql) { return text(tier.shopValue(sql)); };
    const auto in = HeadOfficeCards::bringIn();
    EXPECT_EQ(in.failure, "");
    EXPECT_EQ(in.cards, 3);
    EXPECT_EQ(held("select count(*) from T_Pos_VipRecord where FCardId like 'N1%'"), "3");
    EXPECT_EQ(held("select count(*) from T_Pos_VipRecord where FCardFlowno = 'F1'"), "1");
    EXPECT_EQ(held("select FCardFlowno from T_Pos_VipRecord where FCardId = 'N103'"), "F3");

    headOffice.exec(
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt) values ('N104', '01', '新卡', '2099-12-31', '0', '0'), "
        "('N105', '01', '\U0001F600', '2099-12-31', '0', '0')");
    const auto refused = HeadOfficeCards::bringIn();
    EXPECT_NE(refused.failure, "");
    EXPECT_EQ(std::to_string(refused.cards),
              held("select count(*) from T_Pos_VipRecord where FCardId in ('N104', 'N105')"));
}

// Each account set keeps its own key: the one a save records is that of the
// account set logged in last on the thread, whether the logins read alike
// (two shops, each in a data folder of its own) or not (another account
// set beside the first, here a copy of it, which is another installation).
TEST(BranchInstallation, EachLoginOfTheThreadRecordsItsOwnAccountSetsInstallation) {
    const char* kept = "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchKey'";
    MemberTier first(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    const std::string firstKey = BranchInstallation::key();
    EXPECT_EQ(text(first.shopValue(kept)), firstKey);

    MemberTier second(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ASSERT_EQ(second.loginProperties(), first.loginProperties());
    const std::string secondKey = BranchInstallation::key();
    EXPECT_NE(secondKey, firstKey);
    EXPECT_EQ(text(second.shopValue(kept)), secondKey);
    EXPECT_EQ(BranchInstallation::knownKey(), secondKey);

    const auto copy = second.shop().dataFolder() / "othershop.db";
    sqldb::Database(second.shop().shop().path().string()).exec("vacuum into '" + copy.string() + "'");
    std::string props = second.loginProperties();
    const std::string catalog = "Initial Catalog=" + std::string(testsupport::ShopFixture::kShopCatalog);
    props.replace(props.find(catalog), catalog.size(), "Initial Catalog=OTHERSHOP");
    ShopLogin third(props);
    const std::string thirdKey = BranchInstallation::key();
    EXPECT_NE(thirdKey, secondKey);
    EXPECT_EQ(text(sqldb::Database(copy.string()).query(kept).at(0, 0)), thirdKey);
}

// Two shops whose logins read alike, each started (its installation drawn)
// and saving, one after the other on one thread: each save's operation, at
// the shop and at its head office, is recorded under that shop's
// installation.
TEST(BranchInstallation, EachShopsSaveOnOneThreadIsRecordedUnderItsOwnInstallation) {
    const char* recorded = "select FBranchKey from T_Pos_VipOperation";
    MemberTier first(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    const std::string firstKey = BranchInstallation::key();
    ASSERT_EQ(SaveMoneyOperation(branchops::topUp("C001", 10)), MoneySaved::Now);
    MemberTier second(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    ASSERT_EQ(second.loginProperties(), first.loginProperties());
    const std::string secondKey = BranchInstallation::key();
    EXPECT_NE(secondKey, firstKey);
    ASSERT_EQ(SaveMoneyOperation(branchops::topUp("C001", 10)), MoneySaved::Now);
    EXPECT_EQ(text(first.shopValue(recorded)), firstKey);
    EXPECT_EQ(text(first.headOfficeValue(recorded)), firstKey);
    EXPECT_EQ(text(second.shopValue(recorded)), secondKey);
    EXPECT_EQ(text(second.headOfficeValue(recorded)), secondKey);
}

}  // namespace
