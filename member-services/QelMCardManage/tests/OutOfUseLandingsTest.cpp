// What a branch brings in of the operations that landed on a card out of
// use at head office: each save's whole amount on the card, only this
// installation's operations, and a read of them that fails is told, never
// taken for none.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "BranchOperations.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OutOfUseLandings.h"

namespace {

using namespace QelMCardManage;
using testsupport::ShopRole;

// Two top-ups of one save kept while head office was away land on a card
// head office voided meanwhile: the landing holds both.
TEST(OutOfUseLandings, TwoTopUpsOfOneSaveOnAVoidedCardLandAsTheirSum) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    const auto headOffice = tier.shop().headOfficeFile();
    std::filesystem::rename(headOffice, headOffice.string() + ".away");
    EXPECT_EQ(SaveMoneyOperation(branchops::topUps({{"O'NEIL", 15}, {"O'NEIL", 25}})), MoneySaved::Now);
    std::filesystem::rename(headOffice.string() + ".away", headOffice);
    tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'O''NEIL'");
    const auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 1) << sent.failure;
    EXPECT_EQ(branchops::cardOf([&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); }, "O'NEIL"),
              "40 0 0 3");
    const auto landed = OutOfUseLandings::bringIn();
    EXPECT_EQ(landed.failure, "");
    ASSERT_EQ(landed.landings.size(), 1u);
    EXPECT_EQ(landed.landings[0].amount, "40.00");
}

// Top-ups of one save on two cards that head office voided meanwhile land
// each on its own card, at head office and at the branch that brings them in.
TEST(OutOfUseLandings, TopUpsOfOneSaveOnTwoVoidedCardsLandEachOnItsOwnCard) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    const auto headOffice = tier.shop().headOfficeFile();
    std::filesystem::rename(headOffice, headOffice.string() + ".away");
    EXPECT_EQ(SaveMoneyOperation(branchops::topUps({{"O'NEIL", 15}, {"C001", 25}})), MoneySaved::Now);
    std::filesystem::rename(headOffice.string() + ".away", headOffice);
    tier.shop().runOnHeadOffice("update T_Pos_VipRecord set FCardStatus = '3' where FCardId in ('O''NEIL', 'C001')");
    const auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 1) << sent.failure;
    const auto landed = OutOfUseLandings::bringIn();
    EXPECT_EQ(landed.failure, "");
    std::set<std::string> cards;
    for (const auto& landing : landed.landings) cards.insert(landing.card + " " + landing.amount);
    EXPECT_EQ(cards, (std::set<std::string>{"C001 25.00", "O'NEIL 15.00"}));
}

// Head office holds landings under this branch's number: this installation's
// (and one recorded before installations had keys), and another's, a copy
// of the branch elsewhere. Only the first two are this branch's.
TEST(OutOfUseLandings, OnlyThisInstallationsLandingsComeInAndAFailedReadIsTold) {
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows());
    const std::string mine = BranchInstallation::key();
    for (const auto& [operation, key, amount] :
         {std::tuple<const char*, std::string, const char*>{"MINE-1", "'" + mine + "'", "40"},
          {"OLDER-1", "null", "30"},
          {"OTHERS-1", "'ANOTHER'", "70"}})
        tier.shop().runOnHeadOffice(
            std::string("insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate, FBranchKey) values ('") +
            operation + "', '01', getdate(), " + key +
            ")\ninsert into T_Pos_OutOfUseLanding (FOperationID, FCardId, FCardStatus, FAmount, FOperDate, FBranchNo, "
            "FLandDate) values ('" +
            operation + "', 'C003', '2', " + amount + ", '2024-05-20 09:00:00', '01', getdate())");
    const auto landed = OutOfUseLandings::bringIn();
    EXPECT_EQ(landed.failure, "");
    std::string amounts;
    for (const auto& landing : landed.landings) amounts += landing.amount + " ";
    EXPECT_EQ(amounts, "40.00 30.00 ");

    // Head office's landings cannot be read: the failure is told by its
    // cause, and nothing passes for "no landing".
    tier.shop().runOnHeadOffice("drop table T_Pos_OutOfUseLanding");
    const auto failed = OutOfUseLandings::bringIn();
    EXPECT_NE(failed.failure.find("数据库中缺少所需的表"), std::string::npos) << failed.failure;
    EXPECT_TRUE(failed.landings.empty());
}

}  // namespace
