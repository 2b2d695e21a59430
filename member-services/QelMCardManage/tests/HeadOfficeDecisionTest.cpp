// Two branches that share cards with head office on a throwaway PostgreSQL
// server, their clerks in processes of their own: where head office answers,
// head office decides. Two spends from one card at the same moment leave
// exactly one save and head office never below zero; a card taken out of use
// at one branch refuses the save another branch had waiting; a card head
// office holds void takes no points. A refused save writes nothing at either
// side, and the branch's copy shows what head office refused it against.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/CardStatusChange.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/SqlText.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/SharingBranches.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

using branchops::onBranch;
using branchops::onHeadOffice;
using branchops::Query;
using QelMCardManage::MoneyOperation;

// S1 holds 1124.71 to be deducted from, P1 and R1 304 points to be deducted
// and redeemed; L1, L2 and L3 1297.07 each on cards another branch reports
// lost, voids and changes for N1; V1 a card with points; D1 (lost), D2 and D3
// cards both branches' desks change; M1 1297.07 that both branches change at
// once, for N2 and N3.
std::string decisionRows() {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n"
        "insert into t_ICItem (FItemID, FNumber, FName, FUnitID) values (9001, '1.01', '保温杯', 901);\n";
    const struct {
        const char* card;
        const char* balance;
        int points;
        const char* status;
    } cards[] = {{"S1", "1124.71", 0, "0"},  {"P1", "0", 304, "0"},      {"R1", "0", 304, "0"},
                 {"L1", "1297.07", 50, "0"}, {"L2", "1297.07", 50, "0"}, {"L3", "1297.07", 50, "0"},
                 {"N1", "0", 0, "9"},        {"V1", "0", 6039, "0"},     {"D1", "0", 0, "2"},
                 {"D2", "0", 0, "0"},        {"D3", "0", 0, "0"},        {"M1", "1297.07", 50, "0"},
                 {"N2", "0", 0, "9"},        {"N3", "0", 0, "9"}};
    for (const auto& c : cards)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, "
            "FAccNum, FDecNum) values ('" +
            std::string(c.card) + "', '01', '', '2099-12-31', '" + c.status + "', '" +
            MemberCardCodec::EncryptAmount(c.balance) + "', " + std::to_string(c.points) + ", 0);\n";
    return rows;
}

std::string valueOf(const Query& run, const std::string& sql) {
    auto rows = run(sql);
    const auto* set = rows.lastResultSet();
    return set && set->rowCount() ? set->at(0, 0).toText() : "<none>";
}

std::string statusOf(const Query& run, const std::string& card) {
    return valueOf(run, "select FCardStatus from T_Pos_VipRecord where FCardId = '" + card + "'");
}

// The journal rows and operations a database holds of an operation.
std::string rowsOf(const Query& run, const std::string& operationId) {
    const std::string id = QelMCardManage::SqlString(operationId);
    return valueOf(run, "select count(*) from T_Pos_VipOperation where FOperationID = " + id) + " " +
           valueOf(run, "select count(*) from T_Pos_AddMoneyList where FOperationID = " + id) + " " +
           valueOf(run, "select count(*) from T_Pos_VipGiftList where FOperationID = " + id);
}

// ---- a clerk's process at a branch ---------------------------------------------------

// The spends of the race, in the order each clerk makes them.
std::vector<MoneyOperation> racedSpends() {
    return {branchops::topUp("S1", -1000), branchops::deduction("P1", 300), branchops::redemption("R1", 300)};
}

// An extension of the card desk to the given day, of a card the desk showed
// in use and valid to 2099-12-31.
QelMCardManage::CardStatusChange extension(const std::string& card, int year, int month, int day) {
    auto update = lumo::Dictionary::create();
    update->setItem("FCardId", card);
    update->setItem("FVipEndDate", automation::Variant(automation::makeDate(year, month, day, 0, 0)));
    update->setItem("FCardStatus", "0");
    return {update, 10, "0", automation::Variant(automation::makeDate(2099, 12, 31, 0, 0))};
}

TEST(HeadOfficeDecisionWorker, Run) {
    const char* role = std::getenv("DECISION_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a branch's process of the head-office decision tests";
    ShopLogin clerk(std::getenv("DECISION_LOGIN"));
    const std::string what = role;
    if (what == "race") {
        std::vector<MoneyOperation> spends = racedSpends();
        std::ofstream out(std::getenv("DECISION_OUT"));
        testsupport::waitAtStartingGate();
        for (const auto& spend : spends) {
            try {
                QelMCardManage::SaveMoneyOperation(spend);
                out << "saved " << spend.operationId << "\n";
            } catch (const automation::AutomationError&) {
                out << "refused " << spend.operationId << "\n";
            }
        }
    } else if (what == "change") {
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        const std::string newCard = std::getenv("DECISION_NEW_CARD");
        testsupport::waitAtStartingGate();
        const int32_t result = tier->changeMemberCard(automation::Variant("M1"), "M1", newCard, "01");
        std::ofstream(std::getenv("DECISION_OUT")) << result << " " << automation::Err().description();
    } else if (what == "desk") {
        // D1 restored and voided, D2 reported lost, D3 extended to 2100-01-31.
        EXPECT_TRUE(branchops::changeStatusAsTheDesk("D1", "0", 5, "2")) << automation::Err().description();
        EXPECT_TRUE(branchops::changeStatusAsTheDesk("D1", "3", 6, "0")) << automation::Err().description();
        EXPECT_TRUE(branchops::changeStatusAsTheDesk("D2", "2", 4, "0")) << automation::Err().description();
        EXPECT_TRUE(QelMCardManage::SaveCardStatusChange(extension("D3", 2100, 1, 31)))
            << automation::Err().description();
        EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    } else {
        // Out of use: L1 reported lost, L2 voided, L3 changed for N1.
        EXPECT_TRUE(branchops::changeStatusAsTheDesk("L1", "2", 4)) << automation::Err().description();
        EXPECT_TRUE(branchops::changeStatusAsTheDesk("L2", "3", 6)) << automation::Err().description();
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        EXPECT_EQ(tier->changeMemberCard(automation::Variant("L3"), "L3", "N1", "01"), 1)
            << automation::Err().description();
        EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    }
}

std::map<std::string, std::string> workerEnvironment(testsupport::SharingBranches& chain, int branch,
                                                     const std::string& role, const std::string& out = {}) {
    return {{"DECISION_ROLE", role}, {"DECISION_LOGIN", chain.loginProperties(branch)}, {"DECISION_OUT", out}};
}

// ---- the tests ------------------------------------------------------------------------

TEST(HeadOfficeDecides, TwoBranchesSpendingFromOneCardAtOnceLeaveExactlyOneSaveAndHeadOfficeNeverBelowZero) {
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(testsupport::PgCluster::shared(), 2, decisionRows());
    testsupport::TemporaryDirectory folder("decision-race");
    testsupport::ProcessRace race("HeadOfficeDecisionWorker.Run");
    for (int branch = 0; branch < 2; ++branch)
        race.add(workerEnvironment(chain, branch, "race", (folder.path() / std::to_string(branch)).string()));
    ASSERT_EQ(race.run(), std::vector<int>({0, 0}));

    std::vector<std::vector<std::pair<std::string, std::string>>> told(2);
    for (int branch = 0; branch < 2; ++branch) {
        std::ifstream in(folder.path() / std::to_string(branch));
        for (std::string outcome, id; in >> outcome >> id;) told[branch].emplace_back(outcome, id);
        ASSERT_EQ(told[branch].size(), 3u) << "branch " << branch;
    }
    const Query headOffice = onHeadOffice(chain);
    const char* spends[] = {"1000.00 off S1's 1124.71", "300 of P1's 304 points", "a gift of 300 of R1's 304 points"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(spends[i]);
        const bool first = told[0][i].first == "saved", second = told[1][i].first == "saved";
        EXPECT_NE(first, second) << "exactly one of the two saves stands";
        for (int branch = 0; branch < 2; ++branch) {
            const bool saved = told[branch][i].first == "saved";
            const std::string rows = i == 0 ? "1 1 0" : "1 0 1";
            EXPECT_EQ(rowsOf(onBranch(chain, branch), told[branch][i].second), saved ? rows : "0 0 0");
            EXPECT_EQ(rowsOf(headOffice, told[branch][i].second), saved ? rows : "0 0 0");
        }
    }
    EXPECT_EQ(MemberCardCodec::DecryptAmount(valueOf(headOffice,
                                                     "select FResidualAmt from T_Pos_VipRecord where "
                                                     "FCardId = 'S1'")),
              "124.71");
    for (const char* card : {"P1", "R1"})
        EXPECT_EQ(std::stod(valueOf(headOffice, std::string("select FAccNum - FDecNum from T_Pos_VipRecord where "
                                                            "FCardId = '") +
                                                    card + "'")),
                  4)
            << card;
    // Each branch's copy is head office's: the saving one counted from it, the
    // refused one shows what it was refused against.
    for (int branch = 0; branch < 2; ++branch) {
        for (const char* card : {"S1", "P1", "R1"})
            EXPECT_EQ(branchops::figuresOf(onBranch(chain, branch), card), branchops::figuresOf(headOffice, card))
                << "branch " << branch << " card " << card;
        EXPECT_EQ(valueOf(onBranch(chain, branch), "select count(*) from T_Pos_HeadOfficeQueue"), "0");
    }
}

TEST(HeadOfficeDecides, ACardTakenOutOfUseAtAnotherBranchRefusesTheSaveThatWaitedWithNothingWrittenAnywhere) {
    struct Case {
        const char* card;
        double amount;
        const char* statusThen;
    };
    // Branch 03 reports L1 lost, voids L2 and changes L3 for N1 while branch
    // 02's clerk reads the question of a save on each.
    const Case cases[] = {{"L1", -500, "2"}, {"L2", 50, "3"}, {"L3", 50, "3"}};
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(testsupport::PgCluster::shared(), 2, decisionRows());
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    std::vector<MoneyOperation> waiting;
    {
        ShopLogin clerk(chain.loginProperties(0));
        for (const auto& c : cases) waiting.push_back(branchops::topUp(c.card, c.amount));
    }
    testsupport::ProcessRace other("HeadOfficeDecisionWorker.Run");
    other.add(workerEnvironment(chain, 1, "out of use"));
    ASSERT_EQ(other.run(), std::vector<int>{0});

    ShopLogin clerk(chain.loginProperties(0));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.card);
        const std::string headOfficeBefore = branchops::figuresOf(headOffice, c.card);
        try {
            QelMCardManage::SaveMoneyOperation(waiting[i]);
            ADD_FAILURE() << "saved on a card taken out of use";
        } catch (const automation::AutomationError& e) {
            EXPECT_NE(e.description().find("会员卡【" + std::string(c.card) + "】已不在正常使用状态"),
                      std::string::npos)
                << e.description();
        }
        EXPECT_EQ(rowsOf(branch, waiting[i].operationId), "0 0 0");
        EXPECT_EQ(rowsOf(headOffice, waiting[i].operationId), "0 0 0");
        EXPECT_EQ(branchops::figuresOf(headOffice, c.card), headOfficeBefore);
        // The branch's copy now shows the card as head office refused the save on it.
        EXPECT_EQ(statusOf(branch, c.card), c.statusThen);
        EXPECT_EQ(branchops::figuresOf(branch, c.card), headOfficeBefore);
    }
    EXPECT_EQ(valueOf(branch, "select count(*) from T_Pos_HeadOfficeQueue"), "0");
}

TEST(HeadOfficeDecides, PointsAwardedOnACardHeadOfficeHoldsVoidAreRefused) {
    MemberTier tier(testsupport::ShopRole::BranchSharedOnline, decisionRows(),
                    decisionRows() + "update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'V1';", 16394,
                    &testsupport::PgCluster::shared());
    const Query branch = [&](const std::string& sql) { return tier.shop().shop().run(sql); };
    const Query headOffice = [&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
    ASSERT_EQ(statusOf(branch, "V1"), "0") << "the branch's copy has not followed head office yet";
    const MoneyOperation award = branchops::award("V1", 10);
    try {
        QelMCardManage::SaveMoneyOperation(award);
        ADD_FAILURE() << "points awarded on a void card";
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(e.description().find("已不在正常使用状态"), std::string::npos) << e.description();
    }
    EXPECT_EQ(valueOf(headOffice, "select FAccNum from T_Pos_VipRecord where FCardId = 'V1'"), "6039");
    EXPECT_EQ(rowsOf(branch, award.operationId), "0 0 0");
    EXPECT_EQ(rowsOf(headOffice, award.operationId), "0 0 0");
    EXPECT_EQ(statusOf(branch, "V1"), "3");
}

// Branch 03's desk restores and voids D1, reports D2 lost and extends D3
// while branch 02's desk, which showed them as they were, waits at its
// question: head office refuses each of 02's changes against its own row,
// nothing of them is written anywhere, and 02's copy shows the card as head
// office holds it.
TEST(HeadOfficeDecides, TheDesksChangeOfACardAnotherBranchChangedMeanwhileIsRefused) {
    struct Case {
        const char* card;
        std::function<QelMCardManage::CardStatusChange()> change;  // as 02's desk saves it
        const char* refusal;
        const char* headOffice;  // status and end of validity at head office, unchanged by 02
    };
    auto status = [](const char* card, const char* to, int16_t operate, const char* shown) {
        return [=] {
            auto update = lumo::Dictionary::create();
            update->setItem("FCardId", std::string(card));
            update->setItem("FCardStatus", std::string(to));
            return QelMCardManage::CardStatusChange{update, operate, shown, {}};
        };
    };
    const Case cases[] = {
        {"D1", status("D1", "0", 5, "2"), "会员卡 D1 的状态已经被其他操作改变，请重新查询。", "3 2099-12-31"},
        {"D2", status("D2", "2", 4, "0"), "会员卡 D2 已不在正常或失效状态，不能挂失，请重新查询。", "2 2099-12-31"},
        {"D3", [] { return extension("D3", 2100, 6, 30); }, "会员卡 D3 的有效期已经被其他操作改变，请重新查询。",
         "0 2100-01-31"},
    };
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(testsupport::PgCluster::shared(), 2, decisionRows());
    const Query headOffice = onHeadOffice(chain), branch = onBranch(chain, 0);
    testsupport::ProcessRace other("HeadOfficeDecisionWorker.Run");
    other.add(workerEnvironment(chain, 1, "desk"));
    ASSERT_EQ(other.run(), std::vector<int>{0});

    const auto operations = [&](const Query& run) { return valueOf(run, "select count(*) from T_Pos_VipOperation"); };
    const std::string headOfficeOperations = operations(headOffice), branchOperations = operations(branch);
    const auto card = [](const Query& run, const std::string& id) {
        return valueOf(run,
                       "select FCardStatus + ' ' + convert(varchar(10), FVipEndDate, 120) from T_Pos_VipRecord "
                       "where FCardId = '" +
                           id + "'");
    };
    ShopLogin clerk(chain.loginProperties(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        try {
            QelMCardManage::SaveCardStatusChange(c.change());
            ADD_FAILURE() << "saved over another branch's change";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description(), c.refusal);
        }
        EXPECT_EQ(card(headOffice, c.card), c.headOffice);
        EXPECT_EQ(card(branch, c.card), c.headOffice) << "the branch's copy shows head office's";
    }
    EXPECT_EQ(operations(headOffice), headOfficeOperations);
    EXPECT_EQ(operations(branch), branchOperations);
    EXPECT_EQ(valueOf(branch, "select count(*) from T_Pos_HeadOfficeQueue"), "0");
}

// Both branches change M1 at the same moment, 02 for N2 and 03 for N3:
// exactly one move stands, at head office and at its branch; the other is
// refused with the move's own message and leaves nothing anywhere, nothing
// waiting in its queue.
TEST(HeadOfficeDecides, TwoBranchesChangingOneCardAtOnceLeaveExactlyOneMove) {
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(testsupport::PgCluster::shared(), 2, decisionRows());
    testsupport::TemporaryDirectory folder("decision-change");
    testsupport::ProcessRace race("HeadOfficeDecisionWorker.Run");
    const char* newCards[] = {"N2", "N3"};
    for (int branch = 0; branch < 2; ++branch) {
        auto environment =
            workerEnvironment(chain, branch, "change", (folder.path() / std::to_string(branch)).string());
        environment["DECISION_NEW_CARD"] = newCards[branch];
        race.add(environment);
    }
    ASSERT_EQ(race.run(), std::vector<int>({0, 0}));
    const Query headOffice = onHeadOffice(chain);
    int moved = 0;
    for (int branch = 0; branch < 2; ++branch) {
        SCOPED_TRACE(newCards[branch]);
        std::ifstream in(folder.path() / std::to_string(branch));
        int result = 0;
        std::string told;
        in >> result;
        std::getline(in, told);
        const bool stood = result == 1;
        moved += stood;
        if (!stood) {
            EXPECT_NE(told.find("换卡失败：原会员卡 M1"), std::string::npos) << told;
        }
        EXPECT_EQ(statusOf(headOffice, newCards[branch]), stood ? "0" : "9");
        EXPECT_EQ(valueOf(headOffice, std::string("select count(*) from T_Pos_AddMoneyList where FCardId = '") +
                                          newCards[branch] + "'"),
                  stood ? "1" : "0");
        const Query copy = onBranch(chain, branch);
        {
            // The refused clerk's next search shows the cards as head office holds them.
            ShopLogin clerk(chain.loginProperties(branch));
            EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({"M1", newCards[branch]}).failure, "");
        }
        for (const char* card : {"M1", newCards[branch]})
            EXPECT_EQ(branchops::cardOf(copy, card), branchops::cardOf(headOffice, card)) << card;
        EXPECT_EQ(valueOf(copy, "select count(*) from T_Pos_AddMoneyList"), stood ? "2" : "0");
        EXPECT_EQ(valueOf(copy, "select count(*) from T_Pos_HeadOfficeQueue"), "0");
    }
    EXPECT_EQ(moved, 1) << "exactly one of the two changes stands";
    EXPECT_EQ(statusOf(headOffice, "M1"), "3");
}

}  // namespace
