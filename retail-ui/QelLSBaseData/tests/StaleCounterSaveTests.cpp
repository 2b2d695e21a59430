// Two clerks' processes change one counter through the counter windows (the
// generic base-data middle tier), each to another name, once both have read
// it: one save stands, the other clerk is told in plain words and the edit
// window keeps what was typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RetailUiShop.h"
#include "testsupport/SaveRace.h"
#include "testsupport/StagedScript.h"
#include "ui/Form.h"
#include "ui/TextBox.h"

namespace {

// The racer's body: a clerk changes counter 0101's name.
TEST(StaleCounterSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    auto source = RetailUiShop::login(std::getenv("STALE_COUNTER_CONNECT"));
    testsupport::SaveRaceClerk clerk;
    clerk.typeValue = [](const std::string& name) {
        return "pick lvInfo K_1\nclick cmdModify\nexpect form frmCounterEdit\nset txtName " + name;
    };
    clerk.save = "click btnOk";
    clerk.window = "frmCounterEdit";
    clerk.unsavedValue = [](ui::Form* edit) {
        return edit ? static_cast<ui::TextBox&>(edit->control("txtName")).text() : std::string();
    };
    // A refused clerk leaves the edit window (its question answered No).
    clerk.close = [](bool saved) { return std::string(saved ? "" : "click btnCancel\n") + "click cmdOK"; };
    testsupport::runSaveRaceClerk(
        clerk, [] { automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", 621); });
}

constexpr const char* kCounter =
    "insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FArea, FStation, FNote, FSupID) values "
    "(1, '0101', '水果专柜', '0', 31, '一楼', '', 0);";

TEST(StaleCounterSave, TwoClerksChangingOneCounterSaveOnceAndTheOtherIsTold) {
    RetailUiShop shop(kCounter);
    const auto race =
        testsupport::runSaveRace("StaleCounterSaveClerk.Run", std::filesystem::path(shop.file()).parent_path(),
                                 {{"STALE_COUNTER_CONNECT", "Provider=SQLite;Data Source=" + shop.file()}},
                                 {"甲柜", "乙柜"}, "记录已被其他用户修改，请重新读取！");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.rows("select FName from T_Pos_Counter where FItemID = 1"), race.saved + "\n");
    EXPECT_EQ(shop.logTexts(), "柜台修改;");
}

// A refused change leaves the list's row as it was read: the edit window
// opened again shows the stored name, not the one typed and abandoned, and
// after the list is read again the change is saved.
TEST(StaleCounterSave, ARefusedChangeLeavesTheListRowAsReadUntilTheListIsReadAgain) {
    RetailUiShop shop(kCounter);
    testsupport::StagedScript clerk;
    clerk.script("pick lvInfo K_1\nclick cmdModify\nset txtName 甲柜")
        .then([&] { shop.run("update T_Pos_Counter set FName = '别人的柜' where FItemID = 1"); })
        .script(R"(
            click btnOk
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect form frmCounterEdit
            expect txtName 甲柜
            click btnCancel
            expect dialog 数据已经修改，是否保存？
            answer No
            click cmdModify
            expect txtName 水果专柜
            click btnCancel
            click cmdRefresh
            pick lvInfo K_1
            click cmdModify
            expect txtName 别人的柜
            set txtName 甲柜
            click btnOk
            expect form frmCounter
            click cmdOK
        )");
    shop.show(621, clerk);
    EXPECT_EQ(shop.rows("select FName from T_Pos_Counter where FItemID = 1"), "甲柜\n");
}

}  // namespace
