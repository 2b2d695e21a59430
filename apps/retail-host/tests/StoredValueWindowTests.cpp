// The stored-value window from "retail-host run 20100108" on the demo shop:
// two cards topped up (one remark with a quote), then points of a third card
// turned into stored value.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "MemberCardCodec/AmountScrambler.h"

namespace {

// Runs the program on a copy of the demo shop with a written script, then checks the outcome in
// that copy's database, so the top-ups never reach the original data.
class StoredValueInTheHost : public hosttest::HostProgramTest {
protected:
    StoredValueInTheHost() : HostProgramTest("retail-host-storedvalue") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    // Writes the script beside the shop data and gives back the program's result, 0 when the run
    // succeeded. The temporary stream closes at the end of its statement, so the script is
    // completely on disk before the program starts. The single quotes keep paths with blanks in
    // one piece.
    int runScript(const std::string& what, const std::string& scriptText) {
        auto p = dir.path() / "stored.script";
        std::ofstream(p) << scriptText;
        return run("run " + what + " --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    // The balance column holds a scrambled text, so SQL can't compare it as a number; callers
    // decode it here and then convert it.
    std::string balance(const std::string& card) {
        return MemberCardCodec::DecryptAmount(
            one("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"));
    }
};

TEST_F(StoredValueInTheHost, TopsUpTwoCardsAndTurnsPointsIntoStoredValue) {
    // Stored-value cards in use that the window lists (valid after today), lowest numbers first.
    const std::string inUse =
        "select r.FCardId from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
        "r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > date('now', '+1 day') ";
    const auto cards = rows(inUse + "order by r.FCardId");
    ASSERT_GE(cards.size(), 2u);
    const std::string a = cards[0], b = cards[1];
    // The third card must differ from the first two, or their top-ups would blur its balance. It
    // also needs 1000 unspent points and a conversion entry for exactly 1000 points for its card
    // type.
    const std::string c = one(inUse + "and r.FAccNum - r.FDecNum >= 1000 and r.FCardId not in ('" + a + "', '" + b +
                              "') and exists (select 1 from T_Pos_VipPointToAmt l where l.FTypeId = r.FCardType and "
                              "l.FAccNum = 1000) order by r.FCardId");
    ASSERT_NE(c, "<none>");
    // Taken before the run, because the later checks compare differences and not fixed balances.
    const double aBefore = std::stod(balance(a)), bBefore = std::stod(balance(b)), cBefore = std::stod(balance(c));
    const double cUsed = std::stod(one("select FDecNum from T_Pos_VipRecord where FCardId = '" + c + "'"));

    // The CARD_ names are placeholders filled in below. The first card is paid 95 for 100, the
    // second leaves the paid amount untouched, and the third turns 1000 points into 10.00. The
    // steps to another cell after an edit move off the edited one before its row is used further.
    std::string script = R"(
        expect form frmStoreCardManage
        expect sstbStoreCard.Tab 1
        set itNo(1) CARD_A
        click cmdSearch(1)
        expect cell vsDetail(1) 1 1 CARD_A
        edit vsDetail(1) 3 1 100
        cell vsDetail(1) 4 1
        edit vsDetail(1) 4 1 95
        edit vsDetail(1) 8 1 "O'Neil 充值"
        click cmdOk
        expect dialog 是否确认【会员卡充值】?（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        set itNo(1) CARD_B
        click cmdSearch(1)
        edit vsDetail(1) 3 1 50.5
        cell vsDetail(1) 8 1
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        tab sstbStoreCard 2
        set itNo(2) CARD_C
        click cmdSearch(2)
        edit vsDetail(2) 3 1 1000
        cell vsDetail(2) 1 1
        expect cell vsDetail(2) 3 1 1000.00
        expect cell vsDetail(2) 4 1 10.00
        click cmdOk
        expect dialog 是否确认【积分转储值】?（共1张卡）
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )";
    // Replaces each occurrence, and the search goes on after the inserted card number, so inserted
    // text is never searched again.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"CARD_A", a}, {"CARD_B", b}, {"CARD_C", c}})
        for (size_t at = script.find(from); at != std::string::npos; at = script.find(from, at + to.size()))
            script.replace(at, from.size(), to);
    ASSERT_EQ(runScript("20100108", script), 0) << output << script;
    EXPECT_FALSE(has("!!")) << output;

    // The tolerance absorbs floating-point error yet is far below one cent.
    EXPECT_NEAR(std::stod(balance(a)), aBefore + 100, 0.001);
    EXPECT_NEAR(std::stod(balance(b)), bBefore + 50.5, 0.001);
    EXPECT_NEAR(std::stod(balance(c)), cBefore + 10, 0.001);
    const std::string journal =
        "select FPlusAmt, FPlusRealAmt, other1, FBalanceStyle, FComFlag from T_Pos_AddMoneyList where FCardId = '";
    const std::string beforeAfter = "select FOldAmt, FResidualAmt from T_Pos_AddMoneyList where FCardId = '";
    // Two amounts as the account set gives them back ("37.25", "150").
    auto pair = [](double before, double after) {
        auto text = [](double v) {
            // Rounding to cents first removes noise from the addition. Then "37.250000" loses its
            // zeros and becomes "37.25", while "150.000000" becomes "150." and loses the point
            // too.
            std::string t = std::to_string(std::round(v * 100) / 100);
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
            return t;
        };
        return text(before) + "|" + text(after);
    };
    // Newest entry first, as a card may have earlier top-ups. The amount added and the amount paid
    // are separate columns, and the quote in the remark must arrive unchanged.
    EXPECT_EQ(one(journal + a + "' order by FFlowID desc"), "100|95|O'Neil 充值|1|1");
    EXPECT_EQ(one(beforeAfter + a + "' order by FFlowID desc"), pair(aBefore, aBefore + 100));
    // The script typed no paid amount here, so 50.5 shows that it follows the top-up amount; the
    // remark stays empty.
    EXPECT_EQ(one(journal + b + "' order by FFlowID desc"), "50.5|50.5||1|1");
    EXPECT_EQ(one(beforeAfter + b + "' order by FFlowID desc"), pair(bBefore, bBefore + 50.5));
    EXPECT_EQ(
        one("select FVipNum, FVipPlusAmt, memo, FComFlag from T_Pos_VipGiftList where flag = '4' and FCardId = '" + c +
            "'"),
        "1000|10|积分转储值|1");
    // Points are spent by raising the used count, so it must grow by the 1000 converted.
    EXPECT_NEAR(std::stod(one("select FDecNum from T_Pos_VipRecord where FCardId = '" + c + "'")), cUsed + 1000, 0.001);
    EXPECT_EQ(one("select FVipMinusTotalNum >= 1000 from T_Pos_VipConsume where FCardId = '" + c + "'"), "1");
    EXPECT_EQ(one("select FPlusAmt, other1 from T_Pos_AddMoneyList where FCardId = '" + c + "' order by FFlowID desc"),
              "10|积分转储值");
    // Compares the whole list in log order: one entry for each save, so a missing, extra or
    // swapped entry fails.
    EXPECT_EQ(rows("select FDescription from t_HostLog where FFunctionID = 'MCM0001' and FType = 1 order by FLogID"),
              (std::vector<std::string>{"储值管理---会员卡充值", "储值管理---会员卡充值", "储值管理---积分转储值"}));
}

}  // namespace
