// Saves over another clerk's change in the windows that save a set of rows:
// the shift settings (48) and the POS function keys (620). Two clerks'
// processes change one value, each to another, once both have read it: one
// save stands, the other clerk is told in plain words and that window keeps
// what was typed. A clerk's own saves, one after the other, all stand.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "RetailUiShop.h"
#include "testsupport/SaveRace.h"
#include "testsupport/StagedScript.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/SpreadGrid.h"

namespace {

constexpr const char* kShiftsUsed = "update t_SystemProfile set FValue = '1' where FKey = 'shift_ctrl';";
constexpr const char* kConnect = "STALE_SETTINGS_CONNECT";

// A clerk's process: the type's window, where `typeLine` types the clerk's
// value and `saveButton` saves. Both windows stay open after a save, which
// turns that button off; while it is on, `shown` is the value unsaved.
void runClerk(int type, const char* window, const std::function<std::string(const std::string&)>& typeLine,
              const char* saveButton, const std::function<std::string(ui::Form&)>& shown) {
    auto source = RetailUiShop::login(std::getenv(kConnect));
    testsupport::SaveRaceClerk clerk;
    clerk.typeValue = [&](const std::string& value) {
        return "expect form " + std::string(window) + "\n" + typeLine(value);
    };
    clerk.save = std::string("click ") + saveButton;
    clerk.window = window;
    clerk.unsavedValue = [&](ui::Form* form) {
        return form && form->control(saveButton).enabled() ? shown(*form) : std::string();
    };
    clerk.close = [](bool) { return std::string("click cmdCancel"); };
    testsupport::runSaveRaceClerk(
        clerk, [type] { automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", type); });
}

testsupport::SaveRaceResult raceOn(RetailUiShop& shop, const char* racer, const std::array<std::string, 2>& values) {
    return testsupport::runSaveRace(racer, std::filesystem::path(shop.file()).parent_path(),
                                    {{kConnect, "Provider=SQLite;Data Source=" + shop.file()}}, values,
                                    "记录已被其他用户修改，请重新读取！");
}

// The racer's body: a clerk changes the night shift's start.
TEST(StaleShiftSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    runClerk(
        48, "frmShift", [](const std::string& time) { return "set dtpTime(2) " + time; }, "cmdOK",
        [](ui::Form& shifts) { return static_cast<ui::DateTimePicker&>(shifts.control("dtpTime", 2)).text(); });
}

TEST(StaleSettingsSave, TwoClerksChangingOneShiftSaveOnceAndTheOtherIsTold) {
    RetailUiShop shop(kShiftsUsed);
    const auto race = raceOn(shop, "StaleShiftSaveClerk.Run", {"21:00:00", "22:00:00"});
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.rows("select FValue from t_SystemProfile where FKey = 'pos_n_starttime'"), race.saved + "1\n");
}

// The racer's body: a clerk changes the display name of the first function.
TEST(StaleFunctionKeySaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    runClerk(
        620, "frmPOSFun", [](const std::string& name) { return "edit fpSpread 3 1 " + name; }, "cmdModify",
        [](ui::Form& keys) { return static_cast<ui::SpreadGrid&>(keys.control("fpSpread")).getText(3, 1); });
}

TEST(StaleSettingsSave, TwoClerksChangingOneFunctionKeySaveOnceAndTheOtherIsTold) {
    RetailUiShop shop;
    const auto race = raceOn(shop, "StaleFunctionKeySaveClerk.Run", {"甲结算", "乙结算"});
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.rows("select FFuncUdname from T_Pos_Function where FFuncId = 'F01'"), race.saved + "\n");
}

// One clerk saves the shifts twice in the window; a third save, over
// another clerk's change of a setting the clerk left alone (the batch
// writes all ten), is refused, also when it is asked for on closing, and
// the window stays with what was typed.
TEST(StaleSettingsSave, AShiftSaveOverAnotherClerksChangeIsRefusedAndClosingKeepsTheWindow) {
    RetailUiShop shop(kShiftsUsed);
    testsupport::StagedScript clerk;
    clerk
        .script(R"(
            set dtpTime(2) 21:00:00
            click cmdOK
            expect dialog 已保存
            answer OK
            set dtpTime(3) 03:00:00
            click cmdOK
            expect dialog 已保存
            answer OK
            expect disabled cmdOK
            set dtpTime(6) 05:00:00
        )")
        .then([&] { shop.run("update t_SystemProfile set FValue = '1' where FKey = 'shift_date'"); })
        .script(R"(
            click cmdCancel
            expect dialog 数据已发生改变，是否保存？
            answer Yes
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect form frmShift
            expect dtpTime(6) 05:00:00
            click cmdCancel
            expect dialog 数据已发生改变，是否保存？
            answer No
        )");
    shop.show(48, clerk);
    EXPECT_EQ(shop.rows("select FKey, FValue from t_SystemProfile where FKey in ('pos_n_starttime', "
                        "'pos_r_starttime', 'pos_n_endtime', 'shift_date') order by FKey"),
              "pos_n_endtime|02:00:002\npos_n_starttime|21:00:001\npos_r_starttime|03:00:001\nshift_date|1\n");
}

// One clerk saves a function key twice in the window; a save over another
// clerk's change of it is refused, and the grid keeps what was typed.
TEST(StaleSettingsSave, AFunctionKeySaveOverAnotherClerksChangeIsRefused) {
    RetailUiShop shop;
    testsupport::StagedScript clerk;
    clerk
        .script(R"(
            edit fpSpread 3 1 甲结算
            click cmdModify
            expect dialog 已保存
            answer OK
            edit fpSpread 6 1 第二次
            click cmdModify
            expect dialog 已保存
            answer OK
            expect disabled cmdModify
            edit fpSpread 3 1 甲又改
        )")
        .then([&] { shop.run("update T_Pos_Function set Memo = '别人改' where FFuncId = 'F01'"); })
        .script(R"(
            click cmdModify
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect enabled cmdModify
            expect cell fpSpread 3 1 甲又改
            click cmdCancel
            expect dialog 当前数据已修改，是否保存？
            answer No
        )");
    shop.show(620, clerk);
    EXPECT_EQ(shop.rows("select FFuncUdname, Memo from T_Pos_Function where FFuncId = 'F01'"), "甲结算|别人改\n");
}

}  // namespace
