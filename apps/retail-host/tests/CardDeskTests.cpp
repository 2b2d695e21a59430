// The card desk from "retail-host run" on the demo shop: the service desk's
// card operations (20100103), the member settings (20100104) and the
// member-record approval of the menu entry "approval".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

// The tests pick cards from the demo data, run the desk's forms by script or through the menu, and
// then check the card records, the settings and the log. Cards are chosen by query and not by
// fixed number, so each script is built around what the shop copy holds.
class CardDeskInTheHost : public hosttest::HostProgramTest {
protected:
    CardDeskInTheHost() : HostProgramTest("retail-host-carddesk") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    // The first argument may be a function number or other words for "run", as it is put into the
    // command unchanged. The shop path is quoted so that spaces in it don't split the argument.
    int runScript(const std::string& what, const std::string& scriptText) {
        auto p = dir.path() / "desk.script";
        std::ofstream(p) << scriptText;
        return run("run " + what + " --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    // The demo's cards in use of a stored-value type, lowest numbers first.
    std::vector<std::string> storedValueCards() {
        // The order makes positions in the list stable, which the tests rely on when they give
        // cards[0], cards[1] and so on different roles.
        return rows(
            "select r.FCardId from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
            "r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' order by r.FCardId");
    }
};

TEST_F(CardDeskInTheHost, TheServiceDeskFindsCardsAndRunsEveryOperation) {
    const auto cards = storedValueCards();
    // The cards are used by index from here on, so a shorter list must stop the test first.
    ASSERT_GE(cards.size(), 8u);
    const std::string a = cards[0];  // password 123456 in the demo
    ASSERT_EQ(one("select password from T_Pos_VipRecord where FCardId = '" + a + "'"), "123456");
    const std::string face = one("select FCardFlowno from T_Pos_VipRecord where FCardId = '" + cards[1] + "'");
    const std::string mobile = one("select mobile from T_Pos_VipRecord where FCardId = '" + cards[2] + "'");
    // A mobile number held by exactly two records makes the search ambiguous, which the script
    // expects to be refused.
    const std::string shared =
        one("select mobile from T_Pos_VipRecord where FDeleted = 0 group by mobile having count(*) = 2");
    const std::string type = one("select FCardType from T_Pos_VipRecord where FCardId = '" + a + "'");
    // A replacement must be an unused card (status '9') of the old card's type. This one fits,
    // while the next query finds an unused card of another type for the refusal.
    const std::string unissued =
        one("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '9' and FCardType = '" + type + "'");
    const std::string otherType =
        one("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '9' and FCardType <> '" + type + "'");
    // min() over no rows gives Null, which reads as "NULL" here, so both checks make sure the demo
    // really has such cards.
    ASSERT_NE(unissued, "NULL");
    ASSERT_NE(otherType, "NULL");
    // The balance is read before the run because the replacement moves it to the new card.
    const std::string points = one("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + a + "'");

    // A, B, C and the words in capitals are placeholders filled in below. The order matters: the
    // password is changed before the card is replaced, so the new card can be checked for the
    // changed password, and everything done to A comes before the replacement that voids it. Of
    // the extension days, "abc" and 36500 are refused, the latter because the limit itself is
    // excluded, and 30 is accepted.
    std::string script = R"(
        expect form frmMemCardManage
        set itNumber A
        click cmdSearch
        expect itItem(0) A
        set itNumber FACE
        click cmdSearch
        expect itItem(0) B
        set itNumber MOBILE
        click cmdSearch
        expect itItem(0) C
        set itNumber SHARED
        click cmdSearch
        expect dialog 存在多个对应的卡面卡号，无法查询！
        answer OK
        set itNumber A
        click cmdSearch
        click cmdStatus(0)
        expect dialog 挂失后会员卡【A】将暂停使用，是否继续？
        answer Yes
        expect dialog 会员卡(A)挂失操作成功！
        answer OK
        click cmdStatus(1)
        answer Yes
        expect dialog 会员卡(A)恢复操作成功！
        answer OK
        click cmdStatus(2)
        answer "abc"
        expect dialog "延期天数必须是大于0的整数,且小于36500天！ "
        answer OK
        answer "36500"
        expect dialog "延期天数必须是大于0的整数,且小于36500天 "
        answer OK
        answer "30"
        expect dialog 会员卡(A)延期操作成功！
        answer OK
        click cmdStatus(6)
        set txtPWD(0) 123456
        set txtPWD(1) 654321
        set txtPWD(2) 654321
        click cmdOK
        expect dialog 确定修改会员卡【A】的密码？
        answer Yes
        expect dialog 会员卡(A)修改密码成功！
        answer OK
        click cmdStatus(3)
        set InputTool(0) A
        click cmdOK
        expect dialog 不允许对自己进行换卡操作！
        answer OK
        set InputTool(0) NOSUCHCARD
        click cmdOK
        expect dialog 新卡号【NOSUCHCARD】不存在!
        answer OK
        set InputTool(0) B
        click cmdOK
        expect dialog 新卡号【B】不是未使用的卡!
        answer OK
        set InputTool(0) OTHER
        click cmdOK
        expect dialog 新卡号必须与原卡号为同一类别！
        answer OK
        set InputTool(0) NEW
        click cmdOK
        expect dialog "确定将会员卡【A】 更换成【NEW】?"
        answer Yes
        expect dialog "会员卡：A 已更换成：NEW"
        answer OK
        expect dialog 会员卡【A】已经作废！
        answer OK
        set itNumber C
        click cmdSearch
        click cmdStatus(5)
        answer Yes
        expect dialog 会员卡(C)作废操作成功！
        answer OK
        expect dialog 会员卡【C】已经作废！
        answer OK
        click cmdCancel
    )";
    // The search resumes behind the inserted text, so a value that contains its own placeholder
    // can't cause an endless loop.
    auto replace = [&](const std::string& from, const std::string& to) {
        for (size_t at = script.find(from); at != std::string::npos; at = script.find(from, at + to.size()))
            script.replace(at, from.size(), to);
    };
    replace("NOSUCHCARD", "X9999999");
    replace("SHARED", shared);
    replace("MOBILE", mobile);
    replace("FACE", face);
    replace("OTHER", otherType);
    replace("NEW", unissued);
    // Single letters are replaced only together with the characters around them. A bare "C" would
    // also hit the form name frmMemCardManage. Each spelling in the script, at a line's end, in
    // brackets or after the full-width colon, therefore needs its own call.
    replace(" A\n", " " + a + "\n");
    replace("(A)", "(" + a + ")");
    replace("【A】", "【" + a + "】");
    replace("：A ", "：" + a + " ");
    replace(" B\n", " " + cards[1] + "\n");
    replace("【B】", "【" + cards[1] + "】");
    replace(" C\n", " " + cards[2] + "\n");
    replace("(C)", "(" + cards[2] + ")");
    replace("【C】", "【" + cards[2] + "】");
    // The filled-in script is printed on failure too, since the card numbers in it depend on the
    // data.
    ASSERT_EQ(runScript("20100103", script), 0) << output << script;
    EXPECT_FALSE(has("!!")) << output;
    // The script typed the new password three times, yet the host's output must not show it.
    EXPECT_FALSE(has("654321")) << output;

    EXPECT_EQ(one("select FCardStatus from T_Pos_VipRecord where FCardId = '" + a + "'"), "3");
    // The new card is in use (status '0') and carries the password set on the old card earlier in
    // the script.
    EXPECT_EQ(one("select FCardStatus || '|' || password from T_Pos_VipRecord where FCardId = '" + unissued + "'"),
              "0|654321");
    EXPECT_EQ(one("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + unissued + "'"), points);
    // Compared as a number, so that "0" and "0.0" both pass.
    EXPECT_EQ(std::stod(one("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '" + a + "'")), 0);
    // The move of the balance leaves two entries, one taking it off the old card and one adding it
    // to the new.
    EXPECT_EQ(one("select count(*) from T_Pos_AddMoneyList where other1 in ('换卡减值', '换卡加值') and FCardId in ('" +
                  a + "', '" + unissued + "')"),
              "2");
    EXPECT_EQ(one("select FCardStatus from T_Pos_VipRecord where FCardId = '" + cards[2] + "'"), "3");
    // Four entries belong to the first card: loss, recovery, extension and password. The
    // replacement and the voiding of the third card add one each, and the refused attempts add
    // none. Sorting by text means the order of the operations isn't checked.
    EXPECT_EQ(rows("select FDescription from t_HostLog where FFunctionID = 'MCM0001' order by FDescription"),
              (std::vector<std::string>{"会员卡换卡", "会员卡维护:" + a, "会员卡维护:" + a, "会员卡维护:" + a,
                                        "会员卡维护:" + a, "会员卡维护:" + cards[2]}));
    EXPECT_EQ(one("select count(*) from t_HostLog where FDescription like '%654321%' or FDescription like '%123456%'"),
              "0");
}

TEST_F(CardDeskInTheHost, MemberSettingsRefuseADailyLimitAboveTheMonthlyOneAndSaveTheChangedOnes) {
    // A daily limit of 500 against a monthly one of 300 is refused. The form stays open with its
    // values, so raising the monthly limit to 600 is enough for the second save. The prefix holds
    // a percent sign and an apostrophe, which must reach the table unchanged.
    ASSERT_EQ(runScript("20100104", R"(
        expect form frmMemberConfig
        tab SSTabConfig 1
        set fltDailyAmtLimit 500
        set fltMothlyAmtLimit 300
        click cmdSave
        expect dialog 储值卡每月消费限额需大于每日消费限额！
        answer OK
        set fltMothlyAmtLimit 600
        tab SSTabConfig 0
        set txtCardNumProfix "%'"
        click cmdSave
        expect dialog 已保存
        answer OK
        click cmdExit
    )"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    EXPECT_EQ(one("select count(*) from t_SystemProfile where FCategory = 'VIP' and FKey <> 'PosSavingServerDb'"),
              "21");
    // Adding 0 makes SQLite compare the value as a number, whatever way the text was written.
    EXPECT_EQ(one("select FValue + 0 from t_SystemProfile where FCategory = 'VIP' and FKey = 'DailyAmtLimit'"), "500");
    EXPECT_EQ(one("select FValue + 0 from t_SystemProfile where FCategory = 'VIP' and FKey = 'MothlyAmtLimit'"), "600");
    EXPECT_EQ(one("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardNumProfix'"), "%'");
    // Save was clicked twice, but only the accepted one is logged.
    EXPECT_EQ(one("select count(*) from t_HostLog where FFunctionID = 'MCM0003'"), "1");
}

TEST_F(CardDeskInTheHost, ApprovalFromTheMenuApprovesExactlyTheMarkedEdits) {
    const auto cards = storedValueCards();
    ASSERT_GE(cards.size(), 8u);
    const auto before = rows("select FEditID || '|' || FApproveFlag from T_Pos_VipRecordEdit order by FEditID");
    ASSERT_EQ(before.size(), 5u);
    // Only the date part of the card's earliest edit is kept, as it is typed into a query field.
    const std::string since =
        one("select substr(min(FModifyDate), 1, 10) from T_Pos_VipRecordEdit where FCardId = '" + cards[3] + "'");
    // From the menu, as a clerk reaches it.
    std::string input =
        "Pa55-w0rd!\napproval\n"
        "pick iptCon(2) 4\nset iptCon(3) " +
        since +
        "\npick iptCon(4) 0\nclick cmdQuery\n"
        "expect fpCardList.MaxRows 2\nclick fpCardList 1 1\nclick fpCardList 1 2\nclick cmdCheck\n"
        "OK\nexpect fpCardList.MaxRows 0\nclick cmdCancel\nq\n";
    // No script file is used here: the password, the menu entry, the form commands and the final
    // "q" all arrive as input, in that order. The grid must show two rows, both are marked in
    // column 1, and it must be empty after the approval.
    ASSERT_EQ(run(shopArgument() + " --user demo", input), 0) << output;
    EXPECT_FALSE(has("!!")) << output;
    // Listing all five edits shows that the approval reached just the two of cards[3], while those
    // of cards[4] and cards[5] still wait.
    EXPECT_EQ(rows("select FCardId || '|' || FApproveFlag from T_Pos_VipRecordEdit order by FEditID"),
              (std::vector<std::string>{cards[3] + "|1", cards[3] + "|1", cards[4] + "|0", cards[5] + "|0",
                                        cards[6] + "|1"}));
    // Two edits of the same card were approved together, and they make a single log entry.
    EXPECT_EQ(one("select count(*) from t_HostLog where FDescription = '审核会员卡:" + cards[3] + "'"), "1");
}

}  // namespace
