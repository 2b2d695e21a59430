// Cards taken out of use by the card editor rather than by the card desk:
// 失效 (1) and 黑名单 (4), and one disabled in the card list (FDeleted)
// while its status stays 正常. The windows list and take only cards in
// normal use, so a save the clerk confirmed while the card was being set so
// is refused as one on a lost card is, in the clerk's words for each: at a
// shop of its own on its own row, and at a branch sharing cards on head
// office's (a server), nothing written anywhere. No card desk operation
// changes a disabled card either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/CardStatusChange.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "automation/Error.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "testsupport/PgCluster.h"
#include "testsupport/SharingBranches.h"

namespace outofuse {

using branchops::Query;
using QelMCardManage::MoneyOperation;

// Each way a card is out of use, and what the clerk is told of it.
struct OutOfUse {
    const char* card;
    const char* status;
    int disabled;
    const char* told;
};
constexpr OutOfUse kOutOfUse[] = {
    {"D1", "1", 0, "已不在正常使用状态"}, {"D4", "4", 0, "已不在正常使用状态"}, {"DX", "0", 1, "已被禁用"}};

// The cards as they are out of use, or (`asInUse`) as a branch's copy that
// has not followed head office holds them: in normal use.
std::string cardRows(bool asInUse) {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n";
    for (const auto& c : kOutOfUse)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FDeleted, "
            "FResidualAmt, FAccNum, FDecNum) values ('" +
            std::string(c.card) + "', '01', '', '2099-12-31', '" + (asInUse ? "0" : c.status) + "', " +
            (asInUse ? "0" : std::to_string(c.disabled)) + ", '" + MemberCardCodec::EncryptAmount("100") +
            "', 50, 0);\n";
    return rows;
}

std::vector<MoneyOperation> everyOperationOn(const std::string& card) {
    return {branchops::topUp(card, 10), branchops::topUp(card, -10),   branchops::conversion(card, 10, 1),
            branchops::award(card, 5),  branchops::deduction(card, 5), branchops::redemption(card, 5),
            branchops::clearing(card)};
}

std::string journalRows(const Query& run) {
    auto rows = run("select (select count(*) from T_Pos_AddMoneyList) + (select count(*) from T_Pos_VipGiftList)");
    return rows.lastResultSet()->at(0, 0).toText();
}

void expectEveryOperationRefused(const Query& shop, const Query* headOffice) {
    for (const auto& c : kOutOfUse) {
        const std::string before = branchops::figuresOf(headOffice ? *headOffice : shop, c.card);
        for (const auto& operation : everyOperationOn(c.card)) {
            SCOPED_TRACE(std::string(c.card) + " " + operation.logText);
            try {
                QelMCardManage::SaveMoneyOperation(operation);
                ADD_FAILURE() << "saved on a card out of use";
            } catch (const automation::AutomationError& e) {
                EXPECT_NE(e.description().find(std::string("【") + c.card + "】" + c.told), std::string::npos)
                    << e.description();
            }
        }
        EXPECT_EQ(branchops::figuresOf(shop, c.card), before) << c.card;
        if (headOffice) {
            EXPECT_EQ(branchops::figuresOf(*headOffice, c.card), before) << c.card;
        }
    }
    EXPECT_EQ(journalRows(shop), "0");
    if (headOffice) {
        EXPECT_EQ(journalRows(*headOffice), "0");
    }
}

TEST(OutOfUseCards, TakeNoMoneyOrPointsAtAShopOfItsOwn) {
    MemberTier tier(testsupport::ShopRole::StandAlone, cardRows(false));
    expectEveryOperationRefused([&](const std::string& sql) { return tier.shop().shop().run(sql); }, nullptr);
}

TEST(OutOfUseCards, TakeNoMoneyOrPointsAtABranchWhoseCopyHasNotFollowedHeadOffice) {
    MemberTier tier(testsupport::ShopRole::BranchSharedOnline, cardRows(true), cardRows(false), 16394,
                    &testsupport::PgCluster::shared());
    const Query headOffice = [&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
    expectEveryOperationRefused([&](const std::string& sql) { return tier.shop().shop().run(sql); }, &headOffice);
}

// Every operation of the card desk on a card disabled in the card list
// meanwhile, at a shop of its own and where head office decides: refused,
// naming the card and what was asked, the card as it was on both sides.
TEST(OutOfUseCards, ACardDisabledInTheListTakesNoDeskOperation) {
    struct Operation {
        int16_t operate;
        const char* column;
        const char* value;
        const char* told;
    };
    constexpr Operation kOperations[] = {{4, "FCardStatus", "2", "会员卡 DX 已被禁用，不能挂失，请重新查询。"},
                                         {5, "FCardStatus", "0", "会员卡 DX 已被禁用，不能恢复，请重新查询。"},
                                         {6, "FCardStatus", "3", "会员卡 DX 已被禁用，不能作废，请重新查询。"},
                                         {10, "FCardStatus", "0", "会员卡 DX 已被禁用，不能延期，请重新查询。"},
                                         {11, "password", "123456", "会员卡 DX 已被禁用，不能修改密码，请重新查询。"}};
    for (const bool sharing : {false, true}) {
        MemberTier tier(sharing ? testsupport::ShopRole::BranchSharedOnline : testsupport::ShopRole::StandAlone,
                        cardRows(sharing), sharing ? cardRows(false) : std::string(), 16394,
                        sharing ? &testsupport::PgCluster::shared() : nullptr);
        const Query held = [&](const std::string& sql) {
            return sharing ? tier.shop().runOnHeadOffice(sql) : tier.shop().shop().run(sql);
        };
        const std::string before = branchops::memberOf(held, "DX") + branchops::cardOf(held, "DX");
        for (const auto& o : kOperations) {
            SCOPED_TRACE(std::string(sharing ? "branch: " : "shop: ") + o.told);
            auto update = lumo::Dictionary::create();
            update->setItem("FCardId", "DX");
            update->setItem(o.column, o.value);
            automation::Err().clear();
            std::string told;
            try {
                EXPECT_FALSE(QelMCardManage::SaveCardStatusChange({update, o.operate, sharing ? "0" : "", {}}));
                told = automation::Err().description();
            } catch (const automation::AutomationError& e) {
                told = e.description();
            }
            EXPECT_NE(told.find(o.told), std::string::npos) << told;
        }
        EXPECT_EQ(branchops::memberOf(held, "DX") + branchops::cardOf(held, "DX"), before);
    }
}

// ---- money and points that landed on a card out of use ---------------------------------

// Three top-ups branch 03 kept while head office was away, which land on
// cards branch 02 took out of use meanwhile: C001 reported lost and then
// restored, C002 reported lost and then changed for N9, O'NEIL voided. The
// list, at either branch, holds O'NEIL's alone, as its card is now: C001's
// is spendable again and C002's went to N9 with the change. The clerk of
// branch 02 moves it to C001 at head office: both cards' journals, one
// operation, the money conserved, the branch's journal too; then nothing
// stands, and a second move finds nothing to move. Branch 03's own record,
// its list while head office is away, follows head office's at each sync.
TEST(OutOfUseCards, TheListShowsWhatStillStandsAtEveryBranchAndTheMoveTakesItToACardInUse) {
    auto& server = testsupport::PgCluster::shared();
    testsupport::ServerBack back(server);
    MemberTier::registerOnce();
    testsupport::SharingBranches chain(
        server, 2,
        memberRows() +
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt) "
            "values ('N9', '02', '', '2099-12-31', '9', '0');\n");
    const Query headOffice = branchops::onHeadOffice(chain), branch02 = branchops::onBranch(chain, 0);
    server.stop();
    for (const auto& [card, amount] : {std::pair<const char*, double>{"C001", 60}, {"C002", 10}, {"O'NEIL", 40}}) {
        ShopLogin clerk(chain.loginProperties(1));
        EXPECT_EQ(QelMCardManage::SaveMoneyOperation(branchops::topUp(card, amount)), QelMCardManage::MoneySaved::Now);
    }
    server.start();
    {
        ShopLogin clerk(chain.loginProperties(0));
        ASSERT_TRUE(branchops::changeStatusAsTheDesk("C001", "2", 4)) << automation::Err().description();
        ASSERT_TRUE(branchops::changeStatusAsTheDesk("C002", "2", 4)) << automation::Err().description();
        ASSERT_TRUE(branchops::changeStatusAsTheDesk("O'NEIL", "3", 6)) << automation::Err().description();
    }
    {
        ShopLogin clerk(chain.loginProperties(1));
        EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    }
    ASSERT_EQ(chain.headOffice().text("select count(*) from T_Pos_OutOfUseLanding"), "3");
    {
        ShopLogin clerk(chain.loginProperties(0));
        ASSERT_TRUE(branchops::changeStatusAsTheDesk("C001", "0", 5)) << automation::Err().description();
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        ASSERT_EQ(tier->changeMemberCard(automation::Variant("C002"), "C002", "N9", "02"), 1)
            << automation::Err().description();
        QelMCardManage::HeadOfficeSender::sendQueue();
    }
    for (int branch : {0, 1}) {
        SCOPED_TRACE("branch " + testsupport::SharingBranches::branchNumber(branch));
        ShopLogin clerk(chain.loginProperties(branch));
        const auto standing = QelMCardManage::OutOfUseLandings::standing();
        EXPECT_EQ(standing.failure, "");
        ASSERT_EQ(standing.landings.size(), 1u);
        EXPECT_EQ(standing.landings[0].card, "O'NEIL");
        EXPECT_EQ(standing.landings[0].amount, "40.00");
        EXPECT_EQ(standing.landings[0].branch, "03");
        const std::string told = QelMCardManage::OutOfUseLandings::describeStanding(standing.landings[0]);
        for (const char* said : {"O'NEIL", "40.00", "作废", "--move"})
            EXPECT_NE(told.find(said), std::string::npos) << told;
    }
    {
        // Branch 03's sync: of its three landings it is told of O'NEIL's
        // alone, and its copies of the cards are head office's.
        ShopLogin clerk(chain.loginProperties(1));
        const auto brought = QelMCardManage::OutOfUseLandings::bringIn();
        EXPECT_EQ(brought.failure, "");
        ASSERT_EQ(brought.landings.size(), 1u);
        EXPECT_EQ(brought.landings[0].card, "O'NEIL");
        EXPECT_EQ(QelMCardManage::HeadOfficeAlignment::bringInLine({}).failure, "");
    }
    const auto sum = [&](const Query& run) {
        return std::stod(branchops::figuresOf(run, "O'NEIL")) + std::stod(branchops::figuresOf(run, "C001"));
    };
    const double before = sum(headOffice);
    {
        ShopLogin clerk(chain.loginProperties(0));
        const auto moved = QelMCardManage::OutOfUseLandings::move("O'NEIL", "C001");
        EXPECT_EQ(moved.amount, "40.00");
        EXPECT_EQ(moved.failure, "");
        const std::string journal =
            "select FCardId, FOldAmt, FPlusAmt, FResidualAmt from T_Pos_AddMoneyList where FOperationID = '" +
            moved.operationId + "' order by FCardId";
        auto rows = headOffice(journal);
        ASSERT_EQ(rows.lastResultSet()->rowCount(), 2u);
        EXPECT_EQ(rows.lastResultSet()->at(1, 2).toReal(), -40);
        EXPECT_EQ(rows.lastResultSet()->at(0, 2).toReal(), 40);
        auto atBranch = branch02(journal);
        EXPECT_EQ(atBranch.lastResultSet()->rowCount(), 2u) << "the branch's journal holds the move too";
        EXPECT_TRUE(QelMCardManage::OutOfUseLandings::standing().landings.empty());
        try {
            QelMCardManage::OutOfUseLandings::move("O'NEIL", "C001");
            ADD_FAILURE() << "moved twice";
        } catch (const automation::AutomationError& e) {
            EXPECT_NE(e.description().find("没有还没有转走"), std::string::npos) << e.description();
        }
    }
    EXPECT_DOUBLE_EQ(sum(headOffice), before);
    {
        // Its next sync keeps its record as head office's: with head office
        // away its own list holds nothing moved or carried to a new card.
        ShopLogin clerk(chain.loginProperties(1));
        EXPECT_EQ(QelMCardManage::OutOfUseLandings::bringIn().failure, "");
        server.stop();
        const auto standing = QelMCardManage::OutOfUseLandings::standing();
        EXPECT_NE(standing.failure, "");
        for (const auto& landing : standing.landings)
            ADD_FAILURE() << QelMCardManage::OutOfUseLandings::describeStanding(landing);
        server.start();
    }
    EXPECT_EQ(branchops::figuresOf(headOffice, "O'NEIL").substr(0, 2), "0 ");
    EXPECT_EQ(branchops::cardOf(branch02, "C001"), branchops::cardOf(headOffice, "C001"));
    EXPECT_EQ(branchops::unbalancedRows(headOffice), "");
    EXPECT_EQ(branchops::unbalancedRows(branch02), "");
}

// The move's refusals, in the clerk's words, each leaving every card and
// journal as it was: to a card out of use, to a card of a type without
// stored value, to the card itself, from a card in use.
TEST(OutOfUseCards, AMoveThatCannotBeMadeIsRefusedAndChangesNothing) {
    MemberTier tier(testsupport::ShopRole::StandAlone,
                    memberRows() +
                        "insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('03', "
                        "'积分卡', '0', '1', '0');\n"
                        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
                        "FResidualAmt) values ('P1', '03', '', '2099-12-31', '0', '0');\n"
                        "update T_Pos_VipRecord set FCardStatus = '3', FResidualAmt = '" +
                        MemberCardCodec::EncryptAmount("30") +
                        "' where FCardId = 'C002';\n"
                        "insert into T_Pos_OutOfUseLanding (FOperationID, FCardId, FCardStatus, FAmount, FOperDate, "
                        "FBranchNo, FLandDate) values ('L1', 'C002', '3', 30, getdate(), '03', getdate());\n");
    const Query shop = [&](const std::string& sql) { return tier.shop().shop().run(sql); };
    const std::string before = branchops::copyOf(shop);
    struct Case {
        const char* from;
        const char* to;
        const char* said;
    };
    for (const Case& c : {Case{"C002", "C003", "不在正常使用状态"}, Case{"C002", "P1", "不能储值"},
                          Case{"C002", "C002", "不能转给它自己"}, Case{"C001", "O'NEIL", "没有还没有转走"}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        try {
            QelMCardManage::OutOfUseLandings::move(c.from, c.to);
            ADD_FAILURE() << "moved";
        } catch (const automation::AutomationError& e) {
            EXPECT_NE(e.description().find(c.said), std::string::npos) << e.description();
        }
        EXPECT_EQ(branchops::copyOf(shop), before);
    }
    const auto moved = QelMCardManage::OutOfUseLandings::move("C002", "O'NEIL");
    EXPECT_EQ(moved.amount, "30.00");
    EXPECT_EQ(branchops::figuresOf(shop, "O'NEIL"), "30 0 0");
    EXPECT_EQ(branchops::unbalancedRows(shop), "");
}

}  // namespace outofuse
