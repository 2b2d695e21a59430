// Money and points are counted in whole hundredths: an amount or a balance
// the arithmetic cannot hold exactly is refused before anything is written,
// and every accepted amount moves the balance by exactly itself, journaled
// to the cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/ScramblerKey.h"
#include "MemberRows.h"
#include "MemberTierFixture.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/StoredValueBatch.h"
#include "automation/Error.h"
#include "automation/Variant.h"

namespace {

using namespace QelMCardManage;
using testsupport::ShopRole;

// A balance as it was stored before amounts were bounded: its scaled text
// with an exponent, scrambled as the codec scrambles every text.
std::string exactStoredWithExponent(const std::string& scaled) {
    std::string s(scaled.rbegin(), scaled.rend());
    const int n = static_cast<int>(s.size());
    for (int i = 1; i <= n; ++i)
        s[i - 1] = static_cast<char>(s[i - 1] + MemberCardCodec::ScramblerKey::Multiplier *
                                                    (i + n - MemberCardCodec::ScramblerKey::Offset));
    return s;
}

// Cards at the edges: M0 with nothing, M1 with 1124.71, M9 one cent below
// the largest balance, L17 holding 1e17 as an older version stored it, P3
// with 0.3 points of which 0.1 are used (P4 too, with N4 unissued to change
// it for), P18 with 1e18 points, P99 with the most points a card can hold.
std::string exactEdgeRows() {
    auto card = [](const char* id, const std::string& stored, const char* accNum, const char* decNum) {
        return std::string(
                   "insert into T_Pos_VipRecord (FCardId, FCardType, FVipEndDate, FCardStatus, FResidualAmt, "
                   "FAccNum, FDecNum) values ('") +
               id + "', '01', '2099-12-31', '0', '" + stored + "', " + accNum + ", " + decNum + ");\n";
    };
    return memberRows() + card("M0", "0", "0", "0") + card("M1", MemberCardCodec::EncryptAmount("1124.71"), "0", "0") +
           card("M9", MemberCardCodec::EncryptAmount("9999999999999.98"), "0", "0") +
           card("L17", exactStoredWithExponent("1E+19"), "0", "0") + card("P3", "0", "0.3", "0.1") +
           card("P4", "0", "0.3", "0.1") + card("P18", "0", "0", "0") + card("P99", "0", "9999999999999.99", "0") +
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipEndDate, FCardStatus, FResidualAmt) values "
           "('N4', '01', '2099-12-31', '9', '0');\n";
}

// The shop with the edge cards, P18's points written as an older version
// wrote them: straight into the file, past the write's check of the column.
void storeOlderPoints(MemberTier& tier) {
    tier.shop().shop().db().exec("update T_Pos_VipRecord set FAccNum = 1e18 where FCardId = 'P18'");
}

MoneyOperation exactOperation(const std::string& batch) {
    return {batch, "储值管理---会员卡充值", 1, OperationId::make()};
}

std::string exactTopUp(const std::string& card, double amount, int row = 1, std::optional<double> paid = {}) {
    return StoredValueBatch{"16394", "11", "01", "2024-05-20 09:00:00"}.topUp(
        row, {card, amount, paid.value_or(amount), "", "2024-05-20 09:00:00", "1"});
}

PointBatch exactPoints() { return PointBatch{"11", "01", "16394", "积分奖励"}; }

std::string exactBalance(MemberTier& tier, const std::string& card) {
    return MemberCardCodec::DecryptAmount(
        tier.shopValue("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'").toText());
}

std::int64_t exactCents(const sqldb::Value& v) { return std::llround(v.toReal() * 100); }

// What the card's money and points are, and how many rows of each kind exist.
std::string exactSnapshot(MemberTier& tier) {
    std::string s;
    for (const char* card : {"M0", "M1", "M9", "L17", "P3", "P18", "P99"})
        s += exactBalance(tier, card) + "/" +
             tier.shopValue(std::string("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '") + card + "'")
                 .toText() +
             " ";
    for (const char* table : {"T_Pos_AddMoneyList", "T_Pos_VipGiftList", "T_Pos_VipConsume", "t_HostLog"})
        s += tier.shopValue(std::string("select count(*) from ") + table).toText() + " ";
    return s;
}

TEST(ExactMoney, WhatTheArithmeticCannotHoldIsRefusedInTheUsersLanguageAndNothingIsWritten) {
    MemberTier tier(ShopRole::StandAlone, exactEdgeRows());
    storeOlderPoints(tier);
    const std::string before = exactSnapshot(tier);
    struct Case {
        const char* name;
        std::function<std::string()> batch;
        const char* refusal;
    };
    const Case cases[] = {
        // 99999999999999 would lose its last cents in a double: 0.71 of M1's balance went.
        {"a top-up of 99999999999999", [] { return exactTopUp("M1", 99999999999999); },
         "充值金额超出可以准确计算的范围"},
        {"a deduction beyond the bound", [] { return exactTopUp("M1", -1e16); }, "充值金额超出可以准确计算的范围"},
        {"the smallest top-up past the largest balance", [] { return exactTopUp("M9", 0.02); },
         "会员卡【M9】的余额超出可以准确计算的范围"},
        {"a top-up of 1000 on a balance stored at 1e17", [] { return exactTopUp("L17", 1000); },
         "会员卡【L17】的余额超出可以准确计算的范围"},
        // One cent past the bound, where the amount's own check answers
        // before the balance's; the paid amount has no other check.
        {"a top-up of 10000000000000.00", [] { return exactTopUp("M0", 10000000000000.00); },
         "充值金额超出可以准确计算的范围"},
        {"a paid amount of 10000000000000.00", [] { return exactTopUp("M0", 0.01, 1, 10000000000000.00); },
         "实付金额超出可以准确计算的范围"},
        {"1e18 points", [] { return exactPoints().award("P3", 1e18); }, "积分超出可以准确计算的范围"},
        {"0.01 points on a card holding the most", [] { return exactPoints().award("P99", 0.01); },
         "卡号【P99】的积分超出可以准确计算的范围"},
        {"0.5 points on a card holding 1e18", [] { return exactPoints().award("P18", 0.5); },
         "卡号【P18】的积分超出可以准确计算的范围"},
        {"points deducted from a card holding 1e18", [] { return exactPoints().deduction(1, "P18", 1); },
         "卡号【P18】的积分超出可以准确计算的范围"},
        {"points into stored value beyond the bound",
         [] {
             return StoredValueBatch{"16394", "11", "01", "2024-05-20 09:00:00"}.conversion(1, {"P3", 0.1, 1e14});
         },
         "转换金额超出可以准确计算的范围"},
    };
    for (const auto& c : cases) {
        try {
            SaveMoneyOperation(exactOperation(c.batch()));
            ADD_FAILURE() << c.name << ": saved";
        } catch (const automation::AutomationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(exactSnapshot(tier), before) << c.name;
    }
}

TEST(ExactMoney, EveryAcceptedAmountMovesTheBalanceByItselfAndTheJournalAgreesToTheCent) {
    MemberTier tier(ShopRole::StandAlone, exactEdgeRows());
    storeOlderPoints(tier);
    // The largest amount a balance can take, onto a balance with cents, then
    // back down by the smallest step and a cent more.
    SaveMoneyOperation(exactOperation(exactTopUp("M1", 9999999998875.28)));
    EXPECT_EQ(exactBalance(tier, "M1"), "9999999999999.99");
    SaveMoneyOperation(exactOperation(exactTopUp("M1", -0.01) + exactTopUp("M9", 0.01, 2)));
    EXPECT_EQ(exactBalance(tier, "M1"), "9999999999999.98");
    EXPECT_EQ(exactBalance(tier, "M9"), "9999999999999.99");
    SaveMoneyOperation(exactOperation(exactTopUp("M1", -9999999999999.98)));
    EXPECT_EQ(exactBalance(tier, "M1"), "0");

    auto journal = tier.shop().shop().run(
        "select FCardId, FOldAmt, FPlusAmt, FResidualAmt from T_Pos_AddMoneyList order by FFlowID");
    const auto* rows = journal.firstResultSet();
    ASSERT_EQ(rows->rowCount(), 4u);
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        EXPECT_EQ(exactCents(rows->at(r, 1)) + exactCents(rows->at(r, 2)), exactCents(rows->at(r, 3)))
            << rows->at(r, 0).toText() << " row " << r << ": old + amount = new";
    EXPECT_EQ(exactCents(rows->at(0, 1)), 112471);
    EXPECT_EQ(exactCents(rows->at(0, 3)), 999999999999999);

    // The bound itself, as the amount and as the paid amount.
    SaveMoneyOperation(exactOperation(exactTopUp("M0", 9999999999999.99, 1, 9999999999999.99)));
    EXPECT_EQ(exactBalance(tier, "M0"), "9999999999999.99");
    EXPECT_EQ(exactCents(tier.shopValue("select FPlusRealAmt from T_Pos_AddMoneyList where FCardId = 'M0'")),
              999999999999999);

    // 0.3 - 0.1 leaves exactly 0.2 points: all of them can be used.
    SaveMoneyOperation(exactOperation(exactPoints().deduction(1, "P3", 0.2)));
    EXPECT_EQ(tier.shopValue("select FDecNum from T_Pos_VipRecord where FCardId = 'P3'").toReal(), 0.3);
    SaveMoneyOperation(exactOperation(exactPoints().award("P3", 0.1) + exactPoints().award("P3", 0.2)));
    EXPECT_EQ(tier.shopValue("select FAccNum from T_Pos_VipRecord where FCardId = 'P3'").toReal(), 0.6);

    // A change of card moves exactly the 0.2 points left and leaves none behind.
    ASSERT_EQ(tier.throughFactory()->changeMemberCard(automation::Variant("P4"), "P4", "N4", "01"), 1);
    EXPECT_EQ(tier.shopValue("select FAccNum from T_Pos_VipRecord where FCardId = 'N4'").toReal(), 0.2);
    EXPECT_EQ(tier.shopValue("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = 'P4'").toReal(), 0);
}

}  // namespace
