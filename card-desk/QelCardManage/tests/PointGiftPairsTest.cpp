// Gifts ticked on the points window's redemption page are counted against
// the card's points in whole hundredths: every pair of one-decimal gifts is
// redeemable from a card holding exactly their sum.
#include <gtest/gtest.h>

#include <string>

#include "DeskShop.h"
#include "PointShop.h"
#include "automation/Registry.h"
#include "ui/Session.h"

namespace {

// The card holding `tenths` tenths of a point.
std::string cardOfSum(int tenths) { return std::string("S") + (tenths < 10 ? "0" : "") + std::to_string(tenths); }

// Two offers of each one-decimal value from 0.1 to 0.9 points (items 101 to
// 118, "G101" to "G118", in that order), and for every sum of two of them a
// card of type 05 holding exactly that sum ("S02" holds 0.2, "S18" 1.8).
std::string pairRows() {
    std::string rows = pointRows();
    for (int tenths = 1; tenths <= 9; ++tenths)
        for (int copy = 0; copy < 2; ++copy) {
            const std::string item = std::to_string(100 + 2 * (tenths - 1) + copy + 1);
            rows += "insert into t_icitem (FItemID, FNumber, FName, FUnitID) values (" + item + ", 'G" + item +
                    "', '礼品', 1);\n"
                    "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, "
                    "FBeginDate, FEndDate) values (" +
                    item + ", '05', 3, '01.01', 1, 0." + std::to_string(tenths) + ", '2023-01-01', '2026-12-31');\n";
        }
    for (int sum = 2; sum <= 18; ++sum)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, "
            "FAccNum, FDecNum, FVipStartDate, FVipEndDate) values ('" +
            cardOfSum(sum) + "', '05', '壬', '0', 0, '0', " + std::to_string(sum / 10) + "." +
            std::to_string(sum % 10) + ", 0, '2023-01-01', '2026-12-31');\n";
    return rows;
}

// The grid row of an offer: the card's page lists the offers it can afford in their order.
int offerRow(int tenths, int copy) { return 2 * (tenths - 1) + copy + 1; }

}  // namespace

TEST(PointRedemption, EveryPairOfOneDecimalGiftsFitsACardHoldingTheirSum) {
    DeskShop shop(pairRows());
    std::string script;
    // The gifts ticked for the card before, not redeemed, are let go as the next card is looked for.
    const std::string letGo = "expect dialog 数据已经改变，是否保存？\nanswer No\n";
    for (int first = 1; first <= 9; ++first)
        for (int second = first; second <= 9; ++second) {
            const std::string card = cardOfSum(first + second);
            const std::string a = std::to_string(offerRow(first, 0)), b = std::to_string(offerRow(second, 1));
            script += "set itNo(2) " + card + "\nclick cmdSearch(2)\n" + (script.empty() ? "" : letGo) +
                      "expect cell vsDetail(2) 2 " + a + " G" + std::to_string(100 + offerRow(first, 0)) + "\n" +
                      "expect cell vsDetail(2) 2 " + b + " G" + std::to_string(100 + offerRow(second, 1)) + "\n" +
                      "check vsDetail(2) 1 " + a + "\ncheck vsDetail(2) 1 " + b + "\n" +
                      "expect itLeavePoint(2) 0\nclick cmdOk\n" + "expect dialog 确定对会员[" + card +
                      "]的积分进行礼品兑换？\nanswer No\n";
        }
    ui::Session s(script + "close\n" + letGo);
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, 2);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0") << "every confirmation was answered No";
}

TEST(PointRedemption, GiftsOfPointOneAndPointTwoTakeExactlyThePointThreeACardHolds) {
    DeskShop shop(pairRows());
    ui::Session s(R"(
        set itNo(2) S03
        click cmdSearch(2)
        expect itLeavePoint(2) 0.3
        check vsDetail(2) 1 1
        expect itLeavePoint(2) 0.2
        check vsDetail(2) 1 4
        expect itLeavePoint(2) 0
        click cmdOk
        expect dialog 确定对会员[S03]的积分进行礼品兑换？
        answer Yes
        expect dialog 已保存
        answer OK
        close
    )");
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, 2);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(rowOf(shop, "select FAccNum, FDecNum from T_Pos_VipRecord where FCardId = 'S03'"), "0.3/0.3");
    EXPECT_EQ(shop.column("select convert(varchar(20), FVipNum) + ' ' from T_Pos_VipGiftList where FCardId = 'S03' "
                          "order by FVipNum"),
              "0.1 0.2 ");
}
