// The shop groups (623): a group added with branches picked several at a
// time, the duplicate tests as the database compares, a change, disabling
// and deleting, the read-only all-shops group, a batch the database refuses,
// a change over another clerk's change of the group or its branches and two
// clerks' processes creating groups at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RetailUiShop.h"
#include "automation/Object.h"
#include "sqldb/Database.h"
#include "testsupport/ProcessRace.h"
#include "testsupport/StagedScript.h"
#include "ui/Session.h"

namespace {

// A group is one row per branch, with its code, name and note repeated in each. Both groups here
// start with a single branch: G01 with 12 and A02 with 13.
constexpr const char* kShopGroupRows = R"(
insert into t_Stock (FItemID, FNumber, FName, FProperty, FTradetype, FBranchman, FBranchtel) values (2, '02', '二店', 1, 4, '王', '1002');
insert into t_Stock (FItemID, FNumber, FName, FProperty, FTradetype, FBranchman, FBranchtel) values (11, '11', '十一店', 1, 4, '李', '1011');
insert into t_Stock (FItemID, FNumber, FName, FProperty, FTradetype, FBranchman, FBranchtel) values (12, '12', '十二店', 0, 3, '赵', '1012');
insert into t_Stock (FItemID, FNumber, FName, FProperty, FTradetype, FBranchman, FBranchtel) values (13, '13', '十三店', 1, 4, '钱', '1013');
insert into T_Branch_Group_Info values (2, 'G01', 12, '12', '北区', '', 0, '0');
insert into T_Branch_Group_Info values (3, 'A02', 13, '13', '东区', '', 0, '0');
)";

// Id 1, the all-shops group, is left out. The text ends in its order by clause, so a caller can
// append a further sort column.
constexpr const char* kShopGroupSelect =
    "select FItemID, FGroupID, FBranchID, FBranchNo, FGroupName, FNote, FDeleted, FComFlag from "
    "T_Branch_Group_Info where FItemID > 1 order by FItemID";

// Refuses any group row for branch 11 and lets the others through, so a test chooses by its picks
// whether a save fails.
void shopGroupRefuseInserts(const std::string& file) {
    sqldb::Database db(file);
    db.exec(
        "create trigger GroupLocked before insert on T_Branch_Group_Info when new.FBranchID = 11 "
        "begin select raise(abort, 'group locked'); end");
}

}  // namespace

// In the list cmdAdd opens a new group; in the edit window it opens the branch picker, and the
// code is checked before that. The picker numbers the branches 02, 11, 12, 13 from 1, so picking 1
// 2 4 reports branch 02 as already present and still adds 11 and 13. The code a02 clashes with A02
// and the name with a trailing blank clashes with 东区, so neither case nor trailing blanks make a
// difference. Sixteen characters are 32 bytes, over the limit of 30.
TEST(ShopGroupWindows, AGroupIsAddedWithPickedBranchesAfterTheChecks) {
    RetailUiShop shop(kShopGroupRows);
    shop.show(623, R"(
        expect form frmShopCompose
        click cmdAdd
        expect form frmShopComposeEdit
        expect disabled cmdAdd
        set txtName 南区
        click cmdAdd
        expect dialog 店组编码不能为空！
        answer OK
        set txtID "   "
        click cmdAdd
        expect dialog 店组编码必须为三个字符!
        answer OK
        set txtID 001
        click cmdAdd
        expect dialog 店组号已经存在，不能重复添加！
        answer OK
        set txtID g02
        click cmdAdd
        expect dialog-contains 分店
        answer 1
        click cmdAdd
        answer 1 2 4
        expect dialog 分店[二店]已经加入当前店组！
        answer OK
        set txtID a02
        click btnOk
        expect dialog 店组号已经存在，不能重复添加！
        answer OK
        set txtID g02
        set txtName "东区 "
        click btnOk
        expect dialog 店组名名经存在，不能重复添加！
        answer OK
        set txtName 一二三四五六七八九十一二三四五六
        expect dialog 【店组名】最多只能输入30个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set txtName "南区's"
        click btnOk
        expect form frmShopCompose
        click cmdOK
    )");
    // The new group takes id 4, the next after 3, in all three of its rows. Its code keeps the
    // small letter as typed, and the quote in the name is stored as it is.
    EXPECT_EQ(shop.rows(kShopGroupSelect),
              "2|G01|12|12|北区||0|0\n3|A02|13|13|东区||0|0\n"
              "4|g02|2|02|南区's||0|0\n4|g02|11|11|南区's||0|0\n4|g02|13|13|南区's||0|0\n");
    // Three rows were inserted, but the log has one text for the group.
    EXPECT_EQ(shop.logTexts(), "店组新增;");
}

// Branches in the edit window have the key a# followed by the branch id. G01 gains branch 02 and
// loses 12 in the same save, so it is replaced from one branch to another without being empty when
// saved.
TEST(ShopGroupWindows, AGroupIsChangedDisabledAndDeletedAndAllShopsStaysReadOnly) {
    RetailUiShop shop(kShopGroupRows);
    shop.show(623, R"(
        pick lvInfo K_1
        expect disabled cmdModify
        expect disabled cmdDelete
        expect disabled cmdDisable
        pick lvInfo K_2
        click cmdModify
        expect form frmShopComposeEdit
        set txtDesc 北区两店
        click cmdAdd
        answer 1
        pick lvShopInfo a#12
        click cmdDelete
        click btnOk
        expect form frmShopCompose
        pick lvInfo K_2
        expect cmdDisable.Caption 禁用
        click cmdDisable
        expect dialog "您是否真的要禁用“G01 北区”?"
        answer Yes
        pick lvInfo K_3
        click cmdDelete
        expect dialog 是否确认删除当前店组?
        answer Yes
        click cmdOK
    )");
    // Disabling keeps G01's row and sets FDeleted to 1, while deleting removes A02's row
    // altogether.
    EXPECT_EQ(shop.rows(kShopGroupSelect), "2|G01|2|02|北区|北区两店|1|0\n");
}

// A branch disabled since it joined a group is not listed in the group's
// editor, and a change of the group keeps it in the group, as it stands,
// under the group's new name and note.
TEST(ShopGroupWindows, ABranchDisabledSinceItJoinedStaysInTheGroupThroughAChange) {
    // G01 gets branch 02 besides 12, and 12 is then disabled, so the editor has one branch to list
    // out of two stored.
    RetailUiShop shop(std::string(kShopGroupRows) +
                      "insert into T_Branch_Group_Info values (2, 'G01', 2, '02', '北区', '', 0, '0');\n"
                      "update t_Stock set FDeleted = 1 where FItemID = 12;\n");
    shop.show(623, R"(
        pick lvInfo K_2
        click cmdModify
        expect form frmShopComposeEdit
        expect lvShopInfo "1 rows"
        set txtName 北片
        set txtDesc 北区两店
        click btnOk
        expect form frmShopCompose
        click cmdOK
    )");
    // Both rows share id 2, so the branch id is added to the sort to fix their order.
    EXPECT_EQ(shop.rows(kShopGroupSelect + std::string(", FBranchID")),
              "2|G01|2|02|北片|北区两店|0|0\n2|G01|12|12|北片|北区两店|0|0\n3|A02|13|13|东区||0|0\n");
}

// Pick 2 is branch 11, which the trigger refuses. The first half fails while changing G01 and the
// second while adding N01 with branches 11 and 02. Taking a#11 out in the same window lets the
// save through, which shows that the edit window remains usable after a refusal.
TEST(ShopGroupWindows, ARefusedBatchLeavesTheGroupAsItWas) {
    RetailUiShop shop(kShopGroupRows);
    shopGroupRefuseInserts(shop.file());
    // Taken before the window opens, as the state that the refused change of G01 must leave
    // untouched.
    const std::string before = shop.rows(kShopGroupSelect);
    shop.show(623, R"(
        pick lvInfo K_2
        click cmdModify
        set txtDesc 北区
        click cmdAdd
        answer 2
        click btnOk
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect form frmShopComposeEdit
        click btnCancel
        expect dialog 数据已经修改，是否保存？
        answer No
        click cmdAdd
        set txtID N01
        set txtName 新区
        click cmdAdd
        answer 2 1
        click btnOk
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        pick lvShopInfo a#11
        click cmdDelete
        click btnOk
        expect form frmShopCompose
        click cmdOK
    )");
    // The failed new group took no id: the retry gets the next one, and
    // the changed group kept its rows.
    EXPECT_EQ(shop.rows(kShopGroupSelect), before + "4|N01|2|02|新区||0|0\n");
}

// A change is saved only over the group as the list read it, its branches
// included: another clerk's change of either in between refuses it, in
// plain words, and the edit window keeps what was typed.
TEST(ShopGroupWindows, AChangeOverAnotherClerksChangeOfTheGroupOrItsBranchesIsRefused) {
    // The first case is the counterpart: a change of A02 must not refuse a save of G01. The other
    // three alter G01 itself, by its rows or by its name.
    const struct {
        const char* what;
        const char* otherClerk;
        bool refused;
    } cases[] = {
        {"another group's branches", "insert into T_Branch_Group_Info values (3, 'A02', 11, '11', '东区', '', 0, '0')",
         false},
        {"a branch added", "insert into T_Branch_Group_Info values (2, 'G01', 11, '11', '北区', '', 0, '0')", true},
        {"a branch taken out", "delete from T_Branch_Group_Info where FItemID = 2 and FBranchID = 12", true},
        {"its name", "update T_Branch_Group_Info set FGroupName = '北片' where FItemID = 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // G01 holds branches 2 and 12.
        RetailUiShop shop(std::string(kShopGroupRows) +
                          "insert into T_Branch_Group_Info values (2, 'G01', 2, '02', '北区', '', 0, '0');");
        // The other clerk's statement runs between the two scripts, after the edit window has read
        // the group and before btnOk saves it. The step holds shop and c by reference, which is
        // fine because it runs inside show() below.
        testsupport::StagedScript clerk;
        clerk.script("pick lvInfo K_2\nclick cmdModify\nexpect form frmShopComposeEdit\nset txtDesc 北区两店")
            .then([&] { shop.run(c.otherClerk); })
            .script(c.refused ? R"(
                click btnOk
                expect dialog 记录已被其他用户修改，请重新读取！
                answer OK
                expect form frmShopComposeEdit
                expect txtDesc 北区两店
                click btnCancel
                expect dialog 数据已经修改，是否保存？
                answer No
                click cmdOK
            )"
                              : "click btnOk\nexpect form frmShopCompose\nclick cmdOK");
        shop.show(623, clerk);
        // The note is written to each of the group's rows, so a save gives 2, for branches 2 and
        // 12, and a refusal gives 0.
        EXPECT_EQ(shop.rows("select count(*) from T_Branch_Group_Info where FItemID = 2 and FNote = '北区两店'"),
                  c.refused ? "0\n" : "2\n");
    }
}

// The racer's body: one clerk's process adding groups through the windows.
TEST(ShopGroupRaceClerk, Run) {
    // The variable is set by the race test for its child processes; in an ordinary run it is
    // missing and the test is skipped.
    const char* clerk = std::getenv("SHOP_GROUP_RACE_CLERK");
    if (!clerk) GTEST_SKIP() << "runs only as a clerk's process of the race test";
    // Not used by name again, but the data source has to stay alive until the windows are done.
    auto source = RetailUiShop::login(std::getenv("SHOP_GROUP_RACE_CONNECT"));
    std::string script;
    // Clerk X adds X01 to X04, named X区1 to X区4, with two branches each. The clerk's letter in
    // code and name keeps the two processes clear of the duplicate checks, so they compete for ids
    // alone.
    for (int i = 1; i <= 4; ++i)
        script += std::string("click cmdAdd\nset txtID ") + clerk + "0" + std::to_string(i) + "\nset txtName " + clerk +
                  "区" + std::to_string(i) + "\nclick cmdAdd\nanswer 1 3\nclick btnOk\nexpect form frmShopCompose\n";
    // Login and script are finished before the gate, so that the processes start their window work
    // close together.
    testsupport::waitAtStartingGate();
    ui::Session s(script + "click cmdOK\n");
    automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", 623);
    ASSERT_TRUE(s.finished()) << s.transcript();
}

TEST(ShopGroupRace, TwoClerksCreatingGroupsAtOnceGetDistinctIdsAndLoseNoRow) {
    RetailUiShop shop(kShopGroupRows);
    // The filter names the racer test that each child process runs; the connect string points both
    // at this shop's database file.
    testsupport::ProcessRace race("ShopGroupRaceClerk.Run");
    for (const char* clerk : {"X", "Y"})
        race.add({{"SHOP_GROUP_RACE_CLERK", clerk},
                  {"SHOP_GROUP_RACE_CONNECT", "Provider=SQLite;Data Source=" + shop.file()}});
    ASSERT_EQ(race.run(), std::vector<int>({0, 0}));
    // Two clerks times four groups times two branches make 16 rows, and the groups make 8 ids. Ids
    // up to 3 belong to the rows the shop started with.
    EXPECT_EQ(shop.value("select count(*) from T_Branch_Group_Info where FItemID > 3").toText(), "16");
    EXPECT_EQ(shop.value("select count(distinct FItemID) from T_Branch_Group_Info where FItemID > 3").toText(), "8");
    // Counts the ids that hold one group code and exactly two rows. Had both clerks been given the
    // same id, it would hold two codes and four rows and drop out of the 8.
    EXPECT_EQ(shop.value("select count(*) from (select FItemID from T_Branch_Group_Info where FItemID > 3 "
                         "group by FItemID having count(distinct FGroupID) = 1 and count(*) = 2) g")
                  .toText(),
              "8");
}
