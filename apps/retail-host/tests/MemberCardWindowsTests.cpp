// The member-card windows from "retail-host run" on the demo shop: the list
// with its editor, restore dialog and commands (20100102) and batch card
// making (20100105).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

// SetUp gives each test a fresh copy of the demo shop. A test picks its cards from that copy with
// SQL, splices their numbers into a script for one window, runs it, and then queries the same
// database for what the window wrote.
class MemberCardWindowsInTheHost : public hosttest::HostProgramTest {
protected:
    MemberCardWindowsInTheHost() : HostProgramTest("retail-host-membercards") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    // The function number serves twice, as the program's argument and as the script's file name,
    // so scripts for different windows do not overwrite each other. The exit code is returned, and
    // what the program printed is left in output.
    int runFunction(const std::string& function, const std::string& scriptText) {
        auto p = dir.path() / (function + ".script");
        std::ofstream(p) << scriptText;
        return run("run " + function + " --script '" + p.string() + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
};

// A clerk browses by status and type, queries by card number and birthday,
// searches, edits a card, issues one, adds one with an opening balance and
// points, disables and restores one and deletes three at once, one of them
// in use.
TEST_F(MemberCardWindowsInTheHost, CardsAreBrowsedChangedIssuedAddedDisabledRestoredAndDeleted) {
    // The card added later gets both an opening balance and opening points, so its type must have
    // both flags set. Ordering by FTypeId makes the choice the same on every run.
    const std::string type =
        one("select FTypeId from T_Pos_VipType where FSavingFlag = '1' and FAccFlag = '1' "
            "order by FTypeId limit 1");
    const std::string edited =
        one("select FCardId from T_Pos_VipRecord where FCardStatus = '0' and FDeleted = 0 "
            "order by FCardId limit 1");
    // A card with status 2 is chosen rather than one with status 0, so the check at the end can
    // tell a card that keeps its own status from one that is simply set to 0.
    const std::string disabled =
        one("select FCardId from T_Pos_VipRecord where FCardStatus = '2' and FDeleted = 0 "
            "order by FCardId limit 1");
    // The confirmation shows the number, a dash and the name, or the number alone when the name is
    // empty, so the name is needed to build the expected text.
    const std::string disabledMember = one("select FVipName from T_Pos_VipRecord where FCardId = '" + disabled + "'");
    const std::string issued =
        one("select FCardId from T_Pos_VipRecord where FCardStatus = '9' and FDeleted = 0 "
            "order by FCardId limit 1");
    ASSERT_NE(type, "<none>");
    ASSERT_NE(issued, "<none>");
    exec(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus, FDeleted) values "
        "('DEL001', 'DEL001', '" +
        type + "', '9', 0), ('DEL002', 'DEL002', '" + type +
        "', '0', 0), "
        "('DEL003', 'DEL003', '" +
        type + "', '9', 0)");
    // This payment row is what makes DEL002 a card in use, the one of the three that the batch
    // deletion has to leave.
    exec(
        "insert into T_Pos_CardPaylist (FFlowNo, FCardId, fcardtype, AMOUNT, vip_acc) values ('X1', 'DEL002', '1', 10, "
        "1)");
    // The counts are taken after the inserts because the window lists the new cards too: DEL001
    // and DEL003 add two to the unissued cards, and all three add to the chosen type.
    const std::string unissued = one("select count(*) from T_Pos_VipRecord where FCardStatus = '9' and FDeleted = 0");
    const std::string ofType =
        one("select count(*) from T_Pos_VipRecord where FCardType = '" + type + "' and FDeleted = 0");
    // Only month and day are compared, so the year of birth plays no part. The date 1900-01-01
    // would otherwise pass as a January birthday and is left out.
    const std::string january =
        one("select count(*) from T_Pos_VipRecord where FDeleted = 0 and birthday is not null "
            "and strftime('%m-%d', birthday) between '01-01' and '01-31' "
            "and date(birthday) <> '1900-01-01'");
    const std::string delCount = "3";
    // The demo shop may already hold log lines of this function, so they are kept aside and taken
    // off the list after the run.
    const auto logsBefore = rows("select FDescription from t_HostLog where FFunctionID = 'MCM0001'");
    // The order of the steps matters: the tree and birthday counts are checked before any card is
    // issued, added or deleted, since those changes would alter them. With chkContinue at 0 the
    // editor closes itself after saving the new card, so that part has no close step, unlike the
    // two edits before it.
    ASSERT_EQ(runFunction("20100102", R"(
        expect form frmMemberCard
        click optShowType(1)
        pick tv K_9
        expect lblResult.Caption 共)" + unissued +
                                          R"(条记录
        click optShowType(0)
        pick tv K_)" + type + R"(
        expect lblResult.Caption 共)" + ofType +
                                          R"(条记录
        pick tv Root
        set bBirth 01-01
        set eBirth 01-31
        click cmdBirth
        expect lblResult.Caption 共)" + january +
                                          R"(条记录
        set txtQuery )" + edited + R"(
        focus txtQuery
        key {ENTER}
        expect lblResult.Caption 共1条记录
        pick Ldg 1
        click tblViewItem iEdit
        expect form frmMCEdit
        set InputTool(3) 改了名字
        click cmdSave
        expect dialog 已保存
        answer OK
        close
        expect form frmMemberCard
        set txtQuery )" + issued + R"(
        focus txtQuery
        key {ENTER}
        pick Ldg 1
        click tblViewItem iExtandCard
        expect form frmMCEdit
        expect InputTool(7) 正常
        set InputTool(3) 新发的卡
        click cmdSave
        expect dialog 已保存
        answer OK
        close
        expect form frmMemberCard
        pick tv K_)" + type + R"(
        click tblViewItem iNew
        expect form frmMCEdit
        set InputTool(0) 9900000001
        set InputTool(1) 9900000001
        set InputTool(3) 新会员
        set InputTool(6) 100
        set InputTool(28) 50
        set chkContinue 0
        click cmdSave
        expect form frmMemberCard
        set txtQuery )" + disabled + R"(
        focus txtQuery
        key {ENTER}
        pick Ldg 1
        click tblViewItem iDisable
        expect dialog "您是否确定禁用会员卡【)" +
                                          disabled + (disabledMember.empty() ? "" : "-" + disabledMember) + R"(】?"
        answer Yes
        expect dialog 会员卡【)" + disabled +
                                          R"(】已禁用。
        answer OK
        click tblViewItem iEnable
        expect form frmDelete
        check lv )" + disabled + R"(
        click btnOK
        expect dialog 会员卡【)" + disabled +
                                          R"(】已反禁用。
        answer OK
        click btnCancel
        expect form frmMemberCard
        click tblViewItem iSearch
        set TxtItem DEL00
        click cmdSearch
        expect lblSearchResult.Caption 搜索结果--共计：)" +
                                          delCount + R"(条记录
        click tblViewItem iExplore
        set chkFuzzy 1
        set txtQuery DEL00
        focus txtQuery
        key {ENTER}
        pick Ldg 1 2 3
        click tblViewItem iDel
        expect dialog 是否批量删除选定的3张会员卡【DEL001、DEL002、DEL003】?
        answer Yes
        expect dialog "批量删除：已删除 2 张会员卡，1 张没有删除。\n红色标注的会员卡是已有业务发生或已被使用，不能删除。"
        answer OK
        click tblViewItem iExit
    )"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    EXPECT_EQ(one("select FVipName from T_Pos_VipRecord where FCardId = '" + edited + "'"), "改了名字");
    // Issuing is done by saving the editor, which turns status 9 into 0 and stores the new name in
    // the same step.
    EXPECT_EQ(one("select FCardStatus || '|' || FVipName from T_Pos_VipRecord where FCardId = '" + issued + "'"),
              "0|新发的卡");
    // The script never sets a type in the editor. It comes from the tree node picked just before
    // iNew.
    EXPECT_EQ(one("select FCardType || '|' || FCardStatus from T_Pos_VipRecord where FCardId = '9900000001'"),
              type + "|0");
    // The opening amount is recorded as a top-up marked 初始金额, and the opening points as a
    // gift-list row with flag 3, so both have a journal entry behind them.
    EXPECT_EQ(one("select FPlusAmt from T_Pos_AddMoneyList where FCardId = '9900000001' and other1 = '初始金额'"),
              "100");
    EXPECT_EQ(one("select FVipNum from T_Pos_VipGiftList where FCardId = '9900000001' and flag = '3'"), "50");
    // Disabling and restoring leave the card with the status 2 it started with, and not marked as
    // deleted.
    EXPECT_EQ(one("select FCardStatus || '|' || FDeleted from T_Pos_VipRecord where FCardId = '" + disabled + "'"),
              "2|0");
    EXPECT_EQ(rows("select FCardId from T_Pos_VipRecord where FCardId like 'DEL%'"),
              (std::vector<std::string>{"DEL002"}));
    std::vector<std::string> logs = rows(
        "select FDescription from t_HostLog where FFunctionID = 'MCM0001' "
        "order by FDescription");
    // One equal line is erased for each earlier one, so a new entry with the same text as an old
    // one still remains. This relies on the log only growing: every earlier line must still be
    // there to be found.
    for (const auto& before : logsBefore) logs.erase(std::find(logs.begin(), logs.end(), before));
    // Issuing is logged as a change, not under a name of its own. The deletion logs one line for
    // each card really deleted, so DEL002 has none.
    std::vector<std::string> expected = {"修改会员卡:" + edited,
                                         "修改会员卡:" + issued,
                                         "删除会员卡:DEL001",
                                         "删除会员卡:DEL003",
                                         "反禁用会员卡:'" + disabled + "'",
                                         "新增会员卡:9900000001",
                                         "禁用会员卡:'" + disabled + "'"};
    // The query sorts by description, so the expected lines are sorted as well and the order of
    // writing does not matter.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(logs, expected);
}

// Batch card making with a prefix, a step and an excluded digit, then a run
// whose card numbers carry the EAN-13 check digit.
TEST_F(MemberCardWindowsInTheHost, CardsAreMadeInABatch) {
    // With step 2 from 0001 the numbers are 0001, 0003, 0005 and 0007. 0003 contains the excluded
    // 3 and is passed over without counting towards the three cards. The exclusion is switched off
    // for the second run, whose start number itself contains a 3.
    ASSERT_EQ(runFunction("20100105", R"(
        expect form frmBatchMakeCard
        click iptCard(1) button
        expect form frmMCType
        dblclick Ldg 1
        expect form frmBatchMakeCard
        set iptCard(5) C
        set iptCard(6) 0001
        set IntStep 2
        set IntCardCount 3
        set chkCardNumExp 1
        set IntExpNum 3
        click cmdOK
        expect dialog 制卡成功,共生成了3张会员卡
        answer OK
        set iptCard(5) ""
        set iptCard(6) 690123456789
        set IntStep 1
        set IntCardCount 1
        set chkCardNumExp 0
        focus iptCard(5)
        focus iptCard(6)
        set chkEANCheck 1
        click cmdOK
        expect dialog 制卡成功,共生成了1张会员卡
        answer OK
        click cmdCancel
    )"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    // For 690123456789 the digits in odd places add up to 26 and those in even places to 34; 26 +
    // 3 * 34 = 128, so the check digit is 2. Only the card number carries it, which is why that
    // card is looked up by its flow number. It sorts first because digits come before letters.
    EXPECT_EQ(
        rows("select FCardId || '|' || FCardFlowno || '|' || FCardStatus from T_Pos_VipRecord "
             "where FCardId like 'C000%' or FCardFlowno = '690123456789' order by FCardId"),
        (std::vector<std::string>{"6901234567892|690123456789|9", "C0001|C0001|9", "C0005|C0005|9", "C0007|C0007|9"}));
}

}  // namespace
