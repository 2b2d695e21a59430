// Cards taken out of use by the card editor rather than by the card desk:
// 失效 (1) and 黑名单 (4). The windows list and take only cards in normal
// use, so a save the clerk confirmed while the card was being set so is
// refused as one on a lost card is: at a shop of its own on its own status,
// and at a branch sharing cards on head office's, nothing written anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BranchOperations.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MoneyOperation.h"
#include "automation/Error.h"
#include "testsupport/PgCluster.h"

namespace outofuse {

using branchops::Query;
using QelMCardManage::MoneyOperation;

std::string cardRows(const char* status) {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n";
    for (const char* card : {"D1", "D4"})
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, "
            "FAccNum, FDecNum) values ('" +
            std::string(card) + "', '01', '', '2099-12-31', '" + (status ? status : card + 1) + "', '" +
            MemberCardCodec::EncryptAmount("100") + "', 50, 0);\n";
    return rows;
}

std::vector<MoneyOperation> everyOperationOn(const std::string& card) {
    return {branchops::topUp(card, 10), branchops::topUp(card, -10),   branchops::conversion(card, 10, 1),
            branchops::award(card, 5),  branchops::deduction(card, 5), branchops::redemption(card, 5)};
}

std::string journalRows(const Query& run) {
    auto rows = run("select (select count(*) from T_Pos_AddMoneyList) + (select count(*) from T_Pos_VipGiftList)");
    return rows.lastResultSet()->at(0, 0).toText();
}

void expectEveryOperationRefused(const Query& shop, const Query* headOffice) {
    for (const char* card : {"D1", "D4"}) {
        const std::string before = branchops::figuresOf(headOffice ? *headOffice : shop, card);
        for (const auto& operation : everyOperationOn(card)) {
            SCOPED_TRACE(std::string(card) + " " + operation.logText);
            try {
                QelMCardManage::SaveMoneyOperation(operation);
                ADD_FAILURE() << "saved on a card out of use";
            } catch (const automation::AutomationError& e) {
                EXPECT_NE(e.description().find("已不在正常使用状态"), std::string::npos) << e.description();
            }
        }
        EXPECT_EQ(branchops::figuresOf(shop, card), before) << card;
        if (headOffice) {
            EXPECT_EQ(branchops::figuresOf(*headOffice, card), before) << card;
        }
    }
    EXPECT_EQ(journalRows(shop), "0");
    if (headOffice) {
        EXPECT_EQ(journalRows(*headOffice), "0");
    }
}

TEST(OutOfUseCards, TakeNoMoneyOrPointsAtAShopOfItsOwn) {
    MemberTier tier(testsupport::ShopRole::StandAlone, cardRows(nullptr));
    expectEveryOperationRefused([&](const std::string& sql) { return tier.shop().shop().run(sql); }, nullptr);
}

TEST(OutOfUseCards, TakeNoMoneyOrPointsAtABranchWhoseCopyHasNotFollowedHeadOffice) {
    MemberTier tier(testsupport::ShopRole::BranchSharedOnline, cardRows("0"), cardRows(nullptr), 16394,
                    &testsupport::PgCluster::shared());
    const Query headOffice = [&](const std::string& sql) { return tier.shop().runOnHeadOffice(sql); };
    expectEveryOperationRefused([&](const std::string& sql) { return tier.shop().shop().run(sql); }, &headOffice);
}

}  // namespace outofuse
