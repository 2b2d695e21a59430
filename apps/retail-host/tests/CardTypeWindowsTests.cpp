// The card-type windows from "retail-host run" on the demo shop: the list
// with its editor (20100101) and the card-type upgrade (20110726).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

// A test here plays one window script in a single program run, then reads the shop's tables to see
// what was really saved. The script's own expectations cover what the windows show; the queries
// afterwards cover the stored rows and the log.
class CardTypeWindowsInTheHost : public hosttest::HostProgramTest {
protected:
    CardTypeWindowsInTheHost() : HostProgramTest("retail-host-cardtypes") {}

    // Runs before each test, so neither test relies on the other having run first.
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    std::string script(const std::string& name, const std::string& text) {
        auto p = dir.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed to the program.
        std::ofstream(p) << text;
        return p.string();
    }
    // Returns the program's exit code. The script file takes the function's number as its name, so
    // a second call for the same function in one test would overwrite the first script. The paths
    // stand in single quotes on the command line and must not contain one themselves.
    int runFunction(const std::string& function, const std::string& scriptText) {
        std::string s = script(function + ".script", scriptText);
        return run("run " + function + " --script '" + s + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
};

// A clerk creates two types (the second with 连续新增), edits the first
// through the navigator (another discount way, another code), deletes the
// second and fails to delete one in use; the rule view shows what was saved.
TEST_F(CardTypeWindowsInTheHost, CardTypesAreCreatedEditedAndDeletedThroughTheWindows) {
    // In the discount grid a new band starts one above the previous band's upper limit: 1000 gives
    // 1001, 5000 gives 5001. A rate of 96 under 95 is refused, 90 is taken. Deleting the middle
    // band makes the last one start at 1001 again, which the navigator step later finds saved.
    // Clearing chkContinue makes the second save return to the list. Row numbers matter: the
    // edited type stays in row 7 under its new code 17, so 08 is in row 8.
    ASSERT_EQ(runFunction("20100101", R"(
        expect form frmMCType
        click tblViewItem iNew
        expect form frmMCTypeEdit
        set iptNumber 07
        set iptName 白金卡
        click optDiscType(2)
        click cmdAdd(0)
        expect cell fpDisc 1 1 1
        edit fpDisc 2 1 1000
        edit fpDisc 3 1 95
        click cmdAdd(0)
        expect cell fpDisc 1 2 1001
        edit fpDisc 2 2 5000
        edit fpDisc 3 2 96
        click cmdAdd(0)
        expect dialog 本行折扣率不能小于下一行的折扣率！
        answer OK
        edit fpDisc 3 2 90
        click cmdAdd(0)
        expect cell fpDisc 1 3 5001
        edit fpDisc 3 3 85
        cell fpDisc 1 2
        click cmdDel(0)
        expect cell fpDisc 1 2 1001
        tab SSTabMCInfo 1
        set chkPoint 1
        click cmdAdd(1)
        click fpPoint 2 1
        answer 1
        expect cell fpPoint 1 1 01
        edit fpPoint 4 1 10
        edit fpPoint 5 1 2
        set intCommAmt 20
        set chkWeeklyIncPoint 1
        pick cmbWeekDay 星期三
        set IntWeeklyIncTimes 2
        set chkBirthdayIncPoint 1
        set IntBirthdayIncTimes 3
        tab SSTabMCInfo 2
        set chkStore 1
        set chkPointToStore 1
        click cmdAdd(2)
        edit fpStore 1 1 1000
        edit fpStore 2 1 1.5
        click cmdSave
        expect dialog 已保存
        answer OK
        expect iptNumber ""
        set iptNumber 08
        set iptName 临时卡
        tab SSTabMCInfo 0
        click cmdAdd(0)
        edit fpDisc 3 1 95
        set chkContinue 0
        click cmdSave
        expect form frmMCType
        pick Ldg 6
        dblclick Ldg 6
        expect form frmMCTypeEdit
        expect iptNumber 06
        nav adoMCType next
        expect iptNumber 07
        expect cell fpDisc 1 2 1001
        click optDiscType(1)
        expect dialog 切换折扣方式将会被清空已输入的折扣信息!是否继续？
        answer Yes
        click cmdAdd(0)
        edit fpDisc 1 1 500
        edit fpDisc 2 1 95
        set iptNumber 17
        click cmdSave
        expect dialog 已保存
        answer OK
        expect iptNumber 17
        click cmdCancel
        expect form frmMCType
        pick Ldg 8
        click tblViewItem iDel
        expect dialog "是否删除\"08-临时卡\"?"
        answer Yes
        pick Ldg 1
        click tblViewItem iDel
        expect dialog "是否删除\"01-普通会员卡\"?"
        answer Yes
        expect dialog-contains 当前会员卡类别已有业务发生或已被使用，不能删除！
        answer OK
        pick Ldg 7
        expect iptAttr(0) 按积分折扣
        expect iptAttr(7) 已启用
        expect iptAttr(3) 按商品类别
        expect iptAttr(4) 20
        expect iptAttr(10) 已启用
        expect iptAttr(9) 按比例
        click tblViewItem iExit
    )"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    // All four codes are asked for, so a leftover would show as an extra row: 07 became 17, 08 was
    // deleted, and 01 survived its refused deletion.
    EXPECT_EQ(rows("select FTypeId || '|' || FSaleWay || '|' || type_name from T_Pos_VipType where FTypeId in "
                   "('01', '07', '08', '17') order by FTypeId"),
              (std::vector<std::string>{"01|0|普通会员卡", "17|1|白金卡"}));
    // The band rules of the first save were rewritten by the way of the edit.
    EXPECT_EQ(rows("select FTypeId || '|' || ifnull(FAccNumMin, 'NULL') || '|' || FAccNum || '|' || FAccDisc "
                   "from T_Pos_VipDiscount where FTypeId in ('07', '08', '17')"),
              (std::vector<std::string>{"17|NULL|500.0|95.0"}));
    // These amounts were entered before the first save, under code 07, and the edit did not touch
    // them. Finding them under 17 shows that the change of code carries the point rules along.
    EXPECT_EQ(rows("select item_cls || '|' || FVipAmt || '|' || FVipNum from T_Pos_VipSet where FTypeId = '17' "
                   "order by item_cls"),
              (std::vector<std::string>{"0|20.0|1.0", "1|10.0|2.0"}));
    EXPECT_EQ(one("select count(*) from T_Pos_VipParam where FCardType = '17'"), "18");
    // The script picked 星期三 (Wednesday), stored as 4, which fits a week counted from Sunday as 1.
    EXPECT_EQ(one("select FValue from T_Pos_VipParam where FCardType = '17' and FKey = 'WeeklyDay'"), "4");
    // Neither the old code of the renamed type nor the deleted type may leave parameters behind.
    EXPECT_EQ(one("select count(*) from T_Pos_VipParam where FCardType in ('07', '08')"), "0");
    EXPECT_EQ(rows("select FAccNum || '|' || FZhRate from T_Pos_VipPointToAmt where FTypeId = '17'"),
              (std::vector<std::string>{"1000.0|1.5"}));
    // The edit is logged under the code the type had before, 07 and not 17, and the refused
    // deletion of 01 leaves no entry.
    EXPECT_EQ(
        rows("select FDescription from t_HostLog where FFunctionID = 'MCM0002' order by FDescription"),
        (std::vector<std::string>{"修改会员卡类别:07", "删除会员卡类别:08", "新增会员卡类别:07", "新增会员卡类别:08"}));
}

// The clerk finds the cards that spent 580 or more, refuses an empty
// selection, moves them to 金卡 (a stored-value card without points stays
// and is named), previews the list and exports it.
TEST_F(CardTypeWindowsInTheHost, CardsAreUpgradedAndTheListIsExported) {
    fs::path exported = dir.path() / "upgraded.txt";
    std::string text = R"(
        expect form frmCardTypeUp
        set itAmount 580
        click cmdSearch
        expect fpCard.MaxRows 5
        click tblViewItem iClearAll
        click tblViewItem iUpGrade
        expect dialog 请先选择需要升级的会员卡！
        answer OK
        click tblViewItem iSelAll
        click tblViewItem iUpGrade
        expect form frmCardUpType
        pick cmbCardType 金卡
        click cmdOK
        expect dialog 会员卡'8800000055'不能升级到04！
        answer OK
        expect dialog 已保存
        answer OK
        show
        click tblViewItem iPreview
        click tblViewItem iExport
        answer "EXPORT"
        click tblViewItem iExit
    )";
    // The path is known only at run time, so it replaces the placeholder. The search is
    // case-sensitive and passes over iExport; 6 is the placeholder's length, and the quotes around
    // it stay.
    text.replace(text.find("EXPORT"), 6, exported.string());
    ASSERT_EQ(runFunction("20110726", text), 0) << output;
    EXPECT_FALSE(has("!!")) << output;
    // The refused card keeps type 05 while the other four move to 04, so one refusal does not stop
    // the rest of the selection.
    EXPECT_EQ(rows("select FCardId || '|' || FCardType from T_Pos_VipRecord where FCardId in ('8800000055', "
                   "'8800000539', '8800000649', '8800000871', '8800002051') order by FCardId"),
              (std::vector<std::string>{"8800000055|05", "8800000539|04", "8800000649|04", "8800000871|04",
                                        "8800002051|04"}));
    // One entry covers the whole upgrade, not one per card.
    EXPECT_EQ(rows("select FDescription from t_HostLog where FFunctionID = 'MCM0004'"),
              (std::vector<std::string>{"将会员卡升级到金卡"}));
    std::ifstream in(exported);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A header and five cards. This must be an ASSERT, because the lines below are indexed up to
    // 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              "序号\t选择\t卡类别\t卡号\t卡面卡号\t姓名\t状态\t累计积分\t消费次数\t消费总额\t单次最大消费金额");
    // The cut falls before the first field starting with F, the number printed on the card,
    // leaving the first four columns.
    EXPECT_EQ(lines[1].substr(0, lines[1].find("\tF")), "1\t是\t储值卡\t8800000055");
    // The last card is exported with its new type, so the list shows the state after the upgrade.
    EXPECT_EQ(lines[5].substr(0, lines[5].find("\tF")), "5\t是\t金卡\t8800002051");
}

}  // namespace
