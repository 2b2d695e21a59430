// Two clerks' processes change one point-of-sale setting in the retail
// configuration window, each to another value, once both have read it: one
// save stands, the other clerk is told in plain words and that window keeps
// what was typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ConfigShop.h"
#include "hostui/RetailConfigManage.h"
#include "testsupport/SaveRace.h"
#include "ui/Form.h"
#include "ui/SpreadGrid.h"

namespace {

// The racer's body: a clerk changes pos_a_endtime, the first setting.
TEST(StaleSettingsSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    auto source = ConfigShop::logIn(std::getenv("STALE_SETTINGS_CONNECT"));
    testsupport::SaveRaceClerk clerk;
    clerk.typeValue = [](const std::string& value) {
        return "expect cell grdConfig 1 1 pos_a_endtime\nedit grdConfig 2 1 " + value;
    };
    clerk.save = "click cmdOK";
    clerk.window = "frmRetailConfig";
    clerk.unsavedValue = [](ui::Form* window) {
        return window ? static_cast<ui::SpreadGrid&>(window->control("grdConfig")).getText(2, 1) : std::string();
    };
    clerk.close = [](bool saved) { return std::string(saved ? "" : "click cmdCancel"); };
    testsupport::runSaveRaceClerk(clerk, [] { hostui::RetailConfigManage().showRetailConfig(); });
}

TEST(StaleSettingsSave, TwoClerksChangingOneSettingSaveOnceAndTheOtherIsTold) {
    ConfigShop shop;
    const auto race = testsupport::runSaveRace(
        "StaleSettingsSaveClerk.Run", shop.shop().dataFolder(),
        {{"STALE_SETTINGS_CONNECT", "Provider=SQLite;Data Source=" + shop.shop().shop().path().string()}},
        {"21:00:001", "22:00:001"}, "记录已被其他用户修改，请重新读取！");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FCategory = 'POS' and FKey = 'pos_a_endtime'"),
              race.saved);
}

}  // namespace
