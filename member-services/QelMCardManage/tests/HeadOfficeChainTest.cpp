// A chain whose head office keeps the member data, on a throwaway PostgreSQL
// server: card types and cards made at head office reach the branch; a
// top-up or an award the branch kept while head office was away follows a
// card changed for a new one meanwhile, and one that lands on a voided card
// is named; a copy of a branch found elsewhere is another installation,
// which head office refuses and which copies in nothing of the other's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "automation/Error.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/SharingBranches.h"

namespace {

using namespace QelMCardManage;
using testsupport::PgCluster;
using testsupport::ShopRole;

branchops::Query shopOf(MemberTier& tier) {
    return [&](const std::string& sql) { return tier.shop().shop().run(sql); };
}
branchops::Query headOfficeOf(MemberTier& tier) {
    return [&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
}
std::string text(MemberTier& tier, bool headOffice, const std::string& sql) {
    auto read = headOffice ? tier.shop().runOnHeadOffice(sql) : tier.shop().shop().run(sql);
    const auto* rows = read.lastResultSet();
    return rows && rows->rowCount() ? rows->at(0, 0).toText() : "<none>";
}

// Card type 07 with a points rule, made at head office, and three of its
// cards: two the windows use, one found by its mobile.
std::string madeAtHeadOffice() {
    return memberRows() + R"(
insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('07', '银卡', '0', '1', '1');
insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('07', 0, 10, 1);
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, mobile)
  values ('5500000001', '07', '赵六', '2099-12-31', '0', '0', null);
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, mobile)
  values ('5500000002', '07', '钱七', '2099-12-31', '0', '0', null);
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, mobile)
  values ('5500000003', '07', '孙八', '2099-12-31', '0', '0', '13900000003');
)";
}

TEST(HeadOfficeCards, CardsAndTypesMadeAtHeadOfficeReachTheBranchBeforeItWorksOnThem) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), madeAtHeadOffice(), 16394, &server);

    // A top-up of a card only head office holds: the branch takes the card
    // and its type in first, and the save stands at both.
    EXPECT_EQ(SaveMoneyOperation(branchops::topUp("5500000001", 100)), MoneySaved::Now);
    EXPECT_EQ(branchops::cardOf(shopOf(tier), "5500000001"), "100 0 0 0");
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "5500000001"), "100 0 0 0");
    EXPECT_EQ(text(tier, false, "select type_name from T_Pos_VipType where FTypeId = '07'"), "银卡");
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipSet where FTypeId = '07'"), "1");

    // A window's search by mobile takes that card in; sync takes the rest.
    EXPECT_EQ(HeadOfficeCards::takeInTyped("13900000003").cards, 1);
    const auto in = HeadOfficeCards::bringIn();
    EXPECT_EQ(in.failure, "");
    EXPECT_EQ(in.types, 0);
    EXPECT_EQ(in.cards, 1);
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipRecord"),
              text(tier, true, "select count(*) from T_Pos_VipRecord"));
    const auto again = HeadOfficeCards::bringIn();
    EXPECT_EQ(again.types + again.cards, 0);

    // Head office away: nothing taken, and why.
    server.stop();
    EXPECT_NE(HeadOfficeCards::bringIn().failure, "");
}

// An upgraded shop made card type 07 itself before it shared cards: another
// name, no stored value, five points a yuan. Head office's 07 and its cards
// come with head office's definition, or its stored-value cards could not be
// topped up there and its awards would count otherwise than head office's.
TEST(HeadOfficeCards, ATypeTheBranchHeldUnderHeadOfficesCodeTakesHeadOfficesDefinitionAndRules) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    const std::string branchsOwn =
        memberRows() +
        "insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('07', '旧店金卡', "
        "'0', '1', '0');\n"
        "insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('07', 0, 1, 5);\n"
        "insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('07', 3, 1, 9);\n";
    MemberTier tier(ShopRole::BranchSharedOnline, branchsOwn, madeAtHeadOffice(), 16394, &server);

    const auto in = HeadOfficeCards::bringIn();
    EXPECT_EQ(in.failure, "");
    EXPECT_EQ(in.types, 0);
    EXPECT_EQ(in.typesInLine, 1);
    EXPECT_EQ(in.cards, 3);
    EXPECT_EQ(text(tier, false, "select type_name + '/' + FSavingFlag from T_Pos_VipType where FTypeId = '07'"),
              "银卡/1");
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipSet where FTypeId = '07'"), "1");
    EXPECT_EQ(text(tier, false, "select FVipNum * 100 + FVipAmt from T_Pos_VipSet where FTypeId = '07'"), "110");
    // Held as head office holds it, it is left alone from then on.
    const auto again = HeadOfficeCards::bringIn();
    EXPECT_EQ(again.types + again.typesInLine + again.cards, 0) << again.failure;
    EXPECT_EQ(SaveMoneyOperation(branchops::topUp("5500000002", 30)), MoneySaved::Now);
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "5500000002"), "30 0 0 0");
}

// Head office's cards M0001 to M<count>, as T-SQL.
std::string manyCards(int count) {
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        const std::string card = "M" +
                                 std::string(i < 10     ? "000"
                                             : i < 100  ? "00"
                                             : i < 1000 ? "0"
                                                        : "") +
                                 std::to_string(i);
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, password, "
            "FResidualAmt, FAccNum) values ('" +
            card + "', '0" + std::to_string(1 + i % 2) + "', '会员" + std::to_string(i) +
            "', '2099-12-31', '0', '1', '0', " + std::to_string(i % 7) + ")\n";
    }
    return rows + "select 1";
}

// More cards than a read or a transaction holds: every card the branch lacks
// comes in once, and every card whose figures differ afterwards, in its end
// of validity or its password alone as much as in its points, takes head
// office's; a type that differs only in one of its rules takes head office's.
TEST(HeadOfficeCards, MoreCardsThanAReadHoldsComeInOnceAndEachOneThatDiffersFollowsHeadOffice) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(),
                    memberRows() + "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate) values ('02', 100, 5);",
                    16394, &server);
    tier.shop().runOnHeadOffice(manyCards(650));

    const auto in = HeadOfficeCards::bringIn();
    EXPECT_EQ(in.failure, "");
    EXPECT_EQ(in.cards, 650);
    EXPECT_EQ(in.types, 0);
    EXPECT_EQ(in.typesInLine, 1);
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipPointToAmt where FTypeId = '02'"), "1");
    const char* everyCard =
        "select count(*) + sum(FAccNum) + sum(case when FCardType = '02' then 1 else 0 end) from T_Pos_VipRecord";
    EXPECT_EQ(text(tier, false, everyCard), text(tier, true, everyCard));
    const auto again = HeadOfficeCards::bringIn();
    EXPECT_EQ(again.types + again.typesInLine + again.cards, 0) << again.failure;

    tier.shop().runOnHeadOffice(
        "update T_Pos_VipRecord set FVipEndDate = '2030-06-30 18:30:00' where FCardId between 'M0001' and 'M0250'\n"
        "update T_Pos_VipRecord set password = '9' where FCardId between 'M0251' and 'M0400'\n"
        "update T_Pos_VipRecord set FAccNum = 1000 where FCardId between 'M0401' and 'M0450'");
    const auto inLine = HeadOfficeAlignment::bringInLine({});
    EXPECT_EQ(inLine.failure, "");
    EXPECT_EQ(inLine.aligned, 450);
    const char* figures =
        "select convert(varchar(8), sum(case when FVipEndDate = '2030-06-30 18:30:00' then 1 else 0 end)) + '/' + "
        "convert(varchar(8), sum(case when password = '9' then 1 else 0 end)) + '/' + convert(varchar(12), "
        "sum(FAccNum)) from T_Pos_VipRecord";
    EXPECT_EQ(text(tier, false, figures), text(tier, true, figures));
    EXPECT_EQ(text(tier, false, figures).substr(0, 8), "250/150/");
    EXPECT_EQ(HeadOfficeAlignment::bringInLine({}).aligned, 0) << "nothing differs any more";
}

// A change of C001 for C009 and a void of O'NEIL made at another branch
// (03) while this one's changes waited: what head office holds afterwards.
std::string changedAndVoidedElsewhere() {
    const std::string zero = MemberCardCodec::EncryptAmount("0"), fifty = MemberCardCodec::EncryptAmount("50");
    return "update T_Pos_VipRecord set FResidualAmt = '" + zero +
           "', FCardStatus = '3', FDecNum = 100 where FCardId = 'C001'\n"
           "update T_Pos_VipRecord set FResidualAmt = '" +
           fifty +
           "', FCardStatus = '0', FAccNum = 100 where FCardId = 'C009'\n"
           "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FOperationID, Fbranchid, "
           "FBranchno) values ('C001', -50, 50, 0, '换卡减值', 'CHANGE-03', 13, '03')\n"
           "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FOperationID, Fbranchid, "
           "FBranchno) values ('C009', 50, 0, 50, '换卡加值', 'CHANGE-03', 13, '03')\n"
           "update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'O''NEIL'\n"
           "select 1";
}

TEST(HeadOfficeQueue, AKeptTopUpOrAwardFollowsAChangedCardAndOneOnAVoidedCardIsNamed) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, rowsWithANewCard(), rowsWithANewCard(), 16394, &server);

    server.stop();
    const auto topUp = branchops::topUp("C001", 100), award = branchops::award("C001", 25),
               voided = branchops::topUp("O'NEIL", 40);
    for (const auto* save : {&topUp, &award, &voided}) EXPECT_EQ(SaveMoneyOperation(*save), MoneySaved::Now);
    server.start();
    tier.shop().runOnHeadOffice(changedAndVoidedElsewhere());

    const auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 3) << sent.failure;
    // The money and the points are the member's, on the card in use.
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "C009"), "150 125 0 0");
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "C001"), "0 100 100 3");
    // The branch's journals name the card as head office's do, and its
    // copies of both cards are head office's.
    for (bool headOffice : {true, false}) {
        EXPECT_EQ(text(tier, headOffice,
                       "select FCardId from T_Pos_AddMoneyList where FOperationID = '" + topUp.operationId + "'"),
                  "C009")
            << headOffice;
        EXPECT_EQ(text(tier, headOffice,
                       "select FCardId + ' ' + convert(varchar(20), FVipNum) from T_Pos_VipGiftList where "
                       "FOperationID = '" +
                           award.operationId + "'"),
                  "C009 25")
            << headOffice;
    }
    EXPECT_EQ(text(tier, false, "select sum(FVipAccNum) from T_Pos_VipConsume where FCardId = 'C009'"),
              text(tier, true, "select sum(FVipAccNum) from T_Pos_VipConsume where FCardId = 'C009'"));
    for (const char* card : {"C001", "C009"})
        EXPECT_EQ(branchops::cardOf(shopOf(tier), card), branchops::cardOf(headOfficeOf(tier), card)) << card;
    // The top-up of the voided card stays on it, as the branch made it, and is named.
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "O'NEIL"), "40 0 0 3");
    const auto landed = OutOfUseLandings::bringIn();
    EXPECT_EQ(landed.failure, "");
    ASSERT_EQ(landed.landings.size(), 1u);
    const auto& landing = landed.landings[0];
    EXPECT_EQ(landing.card, "O'NEIL");
    EXPECT_EQ(landing.amount, "40.00");
    EXPECT_EQ(landing.branch, "01");
    EXPECT_EQ(landing.when, "2024-05-20 09:00:00");
    const std::string said = OutOfUseLandings::describe(landing);
    for (const char* part : {"O'NEIL", "40.00", "2024-05-20 09:00:00", "分店 01", "作废"})
        EXPECT_NE(said.find(part), std::string::npos) << said;
    EXPECT_TRUE(OutOfUseLandings::bringIn().landings.empty()) << "named once";
    EXPECT_EQ(OutOfUseLandings::list(*tier.dataSource()->connection()).size(), 1u);
}

// Head office takes the kept top-up of C001, which another branch changed
// for C009 meanwhile, and goes away as soon as it answered: the branch's
// journal row of it cannot follow head office's yet. The follow stays owed,
// and is counted at each send, until head office is back; then the row
// names C009, as head office's does, and nothing is owed any more.
TEST(HeadOfficeQueue, AJournalRowThatCouldNotFollowHeadOfficeFollowsAtTheNextSend) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, rowsWithANewCard(), rowsWithANewCard(), 16394, &server);
    server.stop();
    const auto topUp = branchops::topUp("C001", 16);
    EXPECT_EQ(SaveMoneyOperation(topUp), MoneySaved::Now);
    server.start();
    tier.shop().runOnHeadOffice(changedAndVoidedElsewhere());
    sqldb::PgConnection::breakNextCommit(tier.shop().serverHeadOffice()->name(),
                                         sqldb::PgConnection::CommitBreak::AfterAnswer, [&] { server.stop(); });
    auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 1) << sent.failure;
    EXPECT_EQ(sent.waiting, 0);
    EXPECT_EQ(sent.followsOwed, 1);
    EXPECT_NE(sent.followFailure, "");
    const std::string journal =
        "select FCardId from T_Pos_AddMoneyList where FOperationID = '" + topUp.operationId + "'";
    EXPECT_EQ(text(tier, false, journal), "C001") << "the branch's row as it wrote it, for now";
    EXPECT_EQ(HeadOfficeSender::sendQueue().followsOwed, 1) << "still owed while head office is away";
    server.start();
    sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.followsOwed, 0) << sent.followFailure;
    for (bool headOffice : {true, false}) EXPECT_EQ(text(tier, headOffice, journal), "C009") << headOffice;
    for (const char* card : {"C001", "C009"})
        EXPECT_EQ(branchops::cardOf(shopOf(tier), card), branchops::cardOf(headOfficeOf(tier), card)) << card;
}

// Another branch's change of `from` for `to` as head office holds it: the
// old card out of use, its money moved under one operation.
std::string changedElsewhere(const std::string& from, const std::string& to, const std::string& operation) {
    return "update T_Pos_VipRecord set FResidualAmt = '" + MemberCardCodec::EncryptAmount("0") +
           "', FCardStatus = '3' where FCardId = '" + from + "'\nupdate T_Pos_VipRecord set FCardStatus = '0' where " +
           "FCardId = '" + to +
           "'\ninsert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FOperationID, "
           "Fbranchid, FBranchno) values ('" +
           from + "', 0, 0, 0, '换卡减值', '" + operation +
           "', 13, '03')\ninsert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, "
           "FOperationID, Fbranchid, FBranchno) values ('" +
           to + "', 0, 0, 0, '换卡加值', '" + operation + "', 13, '03')\n";
}

TEST(HeadOfficeQueue, AKeptTopUpAndAwardFollowAChainOfChangesAndStopOnACardVoidedAtItsEnd) {
    struct Case {
        const char* name;
        std::string elsewhere;  // what head office holds once the branch's changes wait
        const char* lands;      // the card the money and points land on
        size_t named;           // landings named at the branch
    };
    const std::string voidK2 = "update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'K2'\n";
    const Case cases[] = {
        {"changed twice", changedElsewhere("C001", "K1", "CH-1") + changedElsewhere("K1", "K2", "CH-2"), "K2", 0},
        {"changed three times",
         changedElsewhere("C001", "K1", "CH-1") + changedElsewhere("K1", "K2", "CH-2") +
             changedElsewhere("K2", "K3", "CH-3"),
         "K3", 0},
        {"changed, then the new card voided",
         changedElsewhere("C001", "K1", "CH-1") + changedElsewhere("K1", "K2", "CH-2") + voidK2, "K2", 2},
        // Journals that name cards in a circle (made by hand): the batch ends.
        {"a circle",
         changedElsewhere("C001", "K1", "CH-1") + changedElsewhere("K1", "C001", "CH-2") +
             "update T_Pos_VipRecord set FCardStatus = '3' where FCardId in ('C001', 'K1')\n",
         nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& server = PgCluster::shared();
        testsupport::ServerBack back(server);
        std::string rows = memberRows();
        for (const char* card : {"K1", "K2", "K3"})
            rows +=
                "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
                "FResidualAmt) values ('" +
                std::string(card) + "', '01', '', '2099-12-31', '9', '" + MemberCardCodec::EncryptAmount("0") + "');\n";
        MemberTier tier(ShopRole::BranchSharedOnline, rows, rows, 16394, &server);
        server.stop();
        EXPECT_EQ(SaveMoneyOperation(branchops::topUp("C001", 100)), MoneySaved::Now);
        EXPECT_EQ(SaveMoneyOperation(branchops::award("C001", 25)), MoneySaved::Now);
        server.start();
        tier.shop().runOnHeadOffice(c.elsewhere + "select 1");
        const auto sent = HeadOfficeSender::sendQueue();
        EXPECT_EQ(sent.sent, 2) << sent.failure;
        if (c.lands) {
            EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), c.lands).substr(0, 6), "100 25");
        }
        // Head office's journal of the top-up names the card the money is on,
        // and counts from that card's balance.
        EXPECT_EQ(branchops::unbalancedRows(headOfficeOf(tier)), "");
        EXPECT_EQ(text(tier, true, "select count(*) from T_Pos_AddMoneyList where FPlusAmt = 100"), "1");
        EXPECT_EQ(OutOfUseLandings::bringIn().landings.size(), c.named);
    }
}

TEST(BranchInstallation, ACopyFoundElsewhereIsRefusedSendsNothingAndTakesNoneOfTheOthersOperations) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    BranchInstallation::forget();
    auto headOffice = OpenHeadOfficeConnection();
    ASSERT_TRUE(headOffice) << LastHeadOfficeLinkFailure();
    ASSERT_EQ(BranchInstallation::confirm(headOffice, "HQ/CENTRAL"), "");
    const std::string key = BranchInstallation::key();
    EXPECT_EQ(text(tier, true, "select FBranchKey from T_Pos_BranchLink where FBranchNo = '01'"), key);

    // Head office holds two operations under the branch's number that the
    // branch lacks: this installation's, and another's.
    for (const auto& [id, owner] : {std::pair<std::string, std::string>{"MINE-1", key}, {"OTHERS-1", "ANOTHER"}})
        tier.shop().runOnHeadOffice(
            "insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate, FBranchKey) values ('" + id +
            "', '01', getdate(), '" + owner +
            "')\ninsert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FOperationID, "
            "Fbranchid, FBranchno) values ('C002', 1, 20.5, 21.5, '', '" +
            id + "', 11, '01')\nselect 1");
    EXPECT_EQ(HeadOfficeCopyIn::bringIn().copied, 1);
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipOperation where FOperationID = 'MINE-1'"), "1");
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipOperation where FOperationID = 'OTHERS-1'"), "0");

    // The same account set in another place: another installation, refused.
    tier.shop().shop().run(
        "update t_SystemProfile set FValue = 'another computer:/elsewhere/retail.db' where FCategory = 'VIP' and "
        "FKey = 'BranchKeyPlace'");
    BranchInstallation::forget();
    const std::string refused = BranchInstallation::confirm(headOffice, "HQ/CENTRAL");
    EXPECT_NE(refused.find("已经属于另一个分店"), std::string::npos) << refused;
    EXPECT_NE(BranchInstallation::key(), key);
    EXPECT_FALSE(OpenHeadOfficeConnection());
    EXPECT_EQ(HeadOfficeUnreachableText(), refused);
    const std::string atHeadOffice = "select count(*) from T_Pos_AddMoneyList";
    const std::string before = text(tier, true, atHeadOffice);
    EXPECT_EQ(SaveMoneyOperation(branchops::topUp("C001", 10)), MoneySaved::Now);
    EXPECT_EQ(HeadOfficeSender::sendQueue().waiting, 1);
    EXPECT_EQ(text(tier, true, atHeadOffice), before) << "nothing sent";
    headOffice->close();
    BranchInstallation::forget();
}

// Head office's verdict on an installation holds for every connection, not
// only for the start and sync: a copy started while head office was away,
// and an original whose place another installation took over while it ran,
// reach head office later in the same process.
TEST(BranchInstallation, AnInstallationHeadOfficeDoesNotKnowNowSendsNothingWheneverItMeetsHeadOffice) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    BranchInstallation::forget();
    auto headOffice = OpenHeadOfficeConnection();
    ASSERT_TRUE(headOffice) << LastHeadOfficeLinkFailure();
    ASSERT_EQ(BranchInstallation::confirm(headOffice, "HQ/CENTRAL"), "");
    headOffice->close();
    const std::string placeOfOriginal =
        text(tier, false, "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchKeyPlace'");
    const auto movePlace = [&](const std::string& place) {
        tier.shop().shop().run("update t_SystemProfile set FValue = '" + place +
                               "' where FCategory = 'VIP' and FKey = 'BranchKeyPlace'");
    };
    const std::string atHeadOffice = "select count(*) from T_Pos_AddMoneyList";
    const std::string before = text(tier, true, atHeadOffice);

    struct Case {
        const char* name;
        bool confirmedFirst;  // known and confirmed in this process before
        std::function<void()> arrange;
    };
    const Case cases[] = {
        // The copy holds the original's key, drawn in the original's place.
        {"a copy that never met head office at its start", false,
         [&] { movePlace("another computer:/b02c/retail.db"); }},
        // The copy took the branch over; the original's process goes on.
        {"the original after a take-over elsewhere", true,
         [&] {
             tier.shop().runOnHeadOffice(
                 "update T_Pos_BranchLink set FBranchKey = 'TAKEN-OVER' where FBranchNo = "
                 "'01'\nselect 1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        movePlace(placeOfOriginal);
        BranchInstallation::forget();
        if (c.confirmedFirst) {
            auto link = OpenHeadOfficeConnection();
            ASSERT_TRUE(link) << LastHeadOfficeLinkFailure();
            ASSERT_EQ(BranchInstallation::confirm(link, "HQ/CENTRAL"), "");
            link->close();
        }
        c.arrange();
        EXPECT_FALSE(OpenHeadOfficeConnection());
        EXPECT_NE(HeadOfficeUnreachableText().find("已经属于另一个分店"), std::string::npos)
            << HeadOfficeUnreachableText();
        EXPECT_EQ(SaveMoneyOperation(branchops::topUp("C001", 10)), MoneySaved::Now);
        EXPECT_GE(HeadOfficeSender::sendQueue().waiting, 1);
        EXPECT_EQ(text(tier, true, atHeadOffice), before) << "nothing sent";
    }
    BranchInstallation::forget();
}

// A window's read of head office (a requery after a save) that meets
// another writer's lock is told busy: head office answered. The wait is
// head office's command timeout (30 s): run with RETAIL_HEAD_OFFICE_BUSY set.
TEST(HeadOfficeReads, AReadThatMeetsAnotherWritersLockIsToldBusyNotUnreachable) {
    if (!std::getenv("RETAIL_HEAD_OFFICE_BUSY")) GTEST_SKIP() << "waits out head office's lock timeout";
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &PgCluster::shared());
    sqldb::PgConnection writer(PgCluster::shared().parameters(tier.shop().serverHeadOffice()->name()));
    writer.exec("BEGIN");
    writer.exec("LOCK TABLE \"T_Pos_VipRecord\" IN ACCESS EXCLUSIVE MODE");
    std::string told;
    try {
        QueryHeadOffice("select FCardId from T_Pos_VipRecord where FCardId = 'C001'");
        ADD_FAILURE() << "read past another writer's lock";
    } catch (const automation::AutomationError& error) {
        told = error.description();
    }
    writer.exec("ROLLBACK");
    EXPECT_TRUE(told.starts_with("总部数据库正忙，请稍后再试。")) << told;
}

// The branch's folder copied for a move while the original goes on (an
// online +25 after the copy); two copies read which installation head office
// holds. The first takes the branch over: its journal then holds the old
// place's +25, named, and its card is head office's. The second, taking it
// over on what it read before, is refused, and head office keeps the first.
TEST(BranchInstallation, ATakeOverCopiesTheOldPlacesOperationsInAndOfTwoAtOnceOneStands) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(server, 1, memberRows());
    BranchInstallation::forget();
    const std::string original = chain.loginProperties(0);
    {
        ShopLogin clerk(original);
        auto headOffice = OpenHeadOfficeConnectionToEnrol();
        ASSERT_TRUE(headOffice) << LastHeadOfficeLinkFailure();
        CatchUpHeadOffice(*headOffice);
        ASSERT_EQ(BranchInstallation::confirm(headOffice, "HQ/CENTRAL"), "");
        headOffice->close();
    }
    chain.branch(0).close();
    // The copies' logins: the same branch in another file.
    std::vector<std::string> copies;
    for (const char* name : {"moved-a.db", "moved-b.db"}) {
        const auto file = chain.branch(0).path().parent_path() / name;
        std::filesystem::copy_file(chain.branch(0).path(), file);
        std::string login = original;
        login.replace(login.find(chain.branch(0).path().string()), chain.branch(0).path().string().size(),
                      file.string());
        copies.push_back(login);
    }
    std::string twentyFive;
    {
        ShopLogin clerk(original);
        const auto operation = branchops::topUp("C001", 25);
        twentyFive = operation.operationId;
        ASSERT_EQ(SaveMoneyOperation(operation), MoneySaved::Now);
    }
    std::vector<std::string> seen;
    for (const auto& copy : copies) {
        ShopLogin clerk(copy);
        auto headOffice = OpenHeadOfficeConnectionToEnrol();
        ASSERT_TRUE(headOffice) << LastHeadOfficeLinkFailure();
        seen.push_back(BranchInstallation::heldKey(*headOffice));
        headOffice->close();
    }
    const auto onCopy = [&](const std::string& sql) {
        sqldb::Database db((chain.branch(0).path().parent_path() / "moved-a.db").string());
        const auto rows = db.query(sql);
        return rows.rowCount() ? rows.at(0, 0).toText() : std::string("<none>");
    };
    const std::string journal =
        "select count(*) || '/' || coalesce(sum(FPlusAmt), 0) from T_Pos_AddMoneyList where FOperationID = '" +
        twentyFive + "'";
    ASSERT_EQ(onCopy(journal), "0/0");
    std::string winner;
    {
        ShopLogin clerk(copies[0]);
        auto headOffice = OpenHeadOfficeConnectionToEnrol();
        BranchInstallation::takeOver(headOffice, "HQ/CENTRAL", seen[0], "administrator");
        headOffice->close();
        winner = BranchInstallation::key();
        const auto copied = HeadOfficeCopyIn::bringIn();
        EXPECT_EQ(copied.failure, "");
        EXPECT_EQ(copied.copied, 1);
        ASSERT_EQ(copied.described.size(), 1u);
        EXPECT_NE(copied.described[0].find("会员卡【C001】储值 +25.00 元"), std::string::npos) << copied.described[0];
    }
    EXPECT_EQ(onCopy(journal), "1/25.0");
    const branchops::Query movedCopy = [&](const std::string& sql) {
        sqldb::Database db((chain.branch(0).path().parent_path() / "moved-a.db").string());
        return db.execute(sql, std::vector<sqldb::Value>{});
    };
    EXPECT_EQ(branchops::cardOf(movedCopy, "C001"), branchops::cardOf(branchops::onHeadOffice(chain), "C001"));
    EXPECT_EQ(branchops::cardOf(movedCopy, "C001").substr(0, 2), "75");
    {
        ShopLogin clerk(copies[1]);
        auto link = OpenHeadOfficeConnectionToEnrol();
        try {
            BranchInstallation::takeOver(link, "HQ/CENTRAL", seen[1], "administrator");
            ADD_FAILURE() << "a second take-over on what it read before the first stood";
        } catch (const automation::AutomationError& refused) {
            EXPECT_NE(refused.description().find("另一个安装已经接替了"), std::string::npos) << refused.description();
        }
        link->close();
    }
    EXPECT_EQ(branchops::onHeadOffice(chain)("select FBranchKey from T_Pos_BranchLink where FBranchNo = '02'")
                  .lastResultSet()
                  ->at(0, 0)
                  .toText(),
              winner);
    BranchInstallation::forget();
}

// Head office stops while the branch takes in its cards, a transaction of
// cards at a time: the take-in says head office could not be reached (the
// connection's cause), never a database error of its own; what came in
// stays, and the next take-in brings the rest, each card once.
TEST(HeadOfficeCards, HeadOfficeStoppedDuringATakeInIsToldAsUnreachable) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    sqldb::PgConnection(server.parameters(tier.shop().serverHeadOffice()->name()))
        .exec(
            "INSERT INTO \"T_Pos_VipRecord\" (\"FCardId\", \"FCardType\", \"FVipName\", \"FVipEndDate\", "
            "\"FCardStatus\", \"FResidualAmt\", \"FAccNum\") SELECT 'M' || lpad(i::text, 5, '0'), '01', '会员' || i, "
            "timestamp '2099-12-31', '0', '0', i % 7 FROM generate_series(1, 4000) AS i");
    const std::string shopFile = tier.shop().shop().path().string();
    std::thread stopper([&] {
        // Once the first cards are in, head office goes away.
        for (int tries = 0; tries < 30000; ++tries) {
            sqldb::Database shop(shopFile);
            if (shop.query("select count(*) from T_Pos_VipRecord").at(0, 0).toInteger() > 4) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.stop();
    });
    const auto in = HeadOfficeCards::bringIn();
    stopper.join();
    server.start();
    EXPECT_LT(in.cards, 4000);
    EXPECT_NE(in.failure.find("连不上数据库服务器"), std::string::npos) << in.failure;
    EXPECT_EQ(in.failure.find("数据库出错"), std::string::npos) << in.failure;
    EXPECT_EQ(in.failure.find("the database is closed"), std::string::npos) << in.failure;
    const auto rest = HeadOfficeCards::bringIn();
    EXPECT_EQ(rest.failure, "");
    EXPECT_EQ(in.cards + rest.cards, 4000);
    EXPECT_EQ(text(tier, false, "select count(*) from T_Pos_VipRecord"), "4004");
}

}  // namespace

namespace {

// Head office refuses a change the branch kept for it (its card deleted
// there meanwhile): the change waits, named, with the branch's later changes
// of that card behind it, and the changes of other cards go on, now and at
// the next send, instead of waiting behind it for ever.
TEST(HeadOfficeQueue, AChangeHeadOfficeRefusesHoldsBackOnlyTheChangesOfItsCard) {
    auto& server = PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier tier(ShopRole::BranchSharedOnline, memberRows(), memberRows(), 16394, &server);
    server.stop();
    const auto gone = branchops::award("C001", 25), behind = branchops::award("C001", 3),
               other = branchops::award("O'NEIL", 5);
    for (const auto* save : {&gone, &behind, &other}) EXPECT_EQ(SaveMoneyOperation(*save), MoneySaved::Now);
    server.start();
    tier.shop().runOnHeadOffice("delete from T_Pos_VipRecord where FCardId = 'C001'\nselect 1");
    auto sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 1);
    EXPECT_EQ(sent.waiting, 2);
    EXPECT_EQ(sent.failure, "总部没有接受这笔操作：卡号【C001】不存在，不能保存！");
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "O'NEIL").substr(0, 3), "0 5");
    // A change made after the refusal goes too, the refused ones still wait.
    server.stop();
    const auto later = branchops::award("O'NEIL", 2);
    EXPECT_EQ(SaveMoneyOperation(later), MoneySaved::Now);
    server.start();
    sent = HeadOfficeSender::sendQueue();
    EXPECT_EQ(sent.sent, 1) << sent.failure;
    EXPECT_EQ(sent.waiting, 2);
    EXPECT_EQ(branchops::cardOf(headOfficeOf(tier), "O'NEIL").substr(0, 3), "0 7");
    EXPECT_EQ(text(tier, false,
                   "select count(*) from T_Pos_HeadOfficeQueue where FOperationID in ('" + gone.operationId + "', '" +
                       behind.operationId + "')"),
              "2");
}

}  // namespace
