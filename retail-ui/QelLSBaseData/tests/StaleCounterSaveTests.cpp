// Two clerks' processes change one counter through the counter windows (the
// generic base-data middle tier), each to another name, once both have read
// it: one save stands, the other clerk is told in plain words and the edit
// window keeps what was typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RetailUiShop.h"
#include "testsupport/SaveRace.h"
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

TEST(StaleCounterSave, TwoClerksChangingOneCounterSaveOnceAndTheOtherIsTold) {
    RetailUiShop shop(
        "insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FArea, FStation, FNote, FSupID) values "
        "(1, '0101', '水果专柜', '0', 31, '一楼', '', 0);");
    const auto race =
        testsupport::runSaveRace("StaleCounterSaveClerk.Run", std::filesystem::path(shop.file()).parent_path(),
                                 {{"STALE_COUNTER_CONNECT", "Provider=SQLite;Data Source=" + shop.file()}},
                                 {"甲柜", "乙柜"}, "记录已被其他用户修改，请重新读取！");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.rows("select FName from T_Pos_Counter where FItemID = 1"), race.saved + "\n");
    EXPECT_EQ(shop.logTexts(), "柜台修改;");
}

}  // namespace
