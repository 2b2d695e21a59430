// The member settings window over a real account set: the 21 "VIP"
// settings shown and the changed ones written back, the limits check, the
// branch locks and the failures that must not blank the settings; saving
// beside other clerks and when the shop cannot take it: another clerk's
// change of another setting stands, a change of the same setting since the
// window read it is refused, and so is every failure told by its cause; the
// window keeps what was typed and asks before it closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "automation/Registry.h"
#include "frmMemberConfig.h"
#include "testsupport/LeaveForm.h"
#include "testsupport/SaveRace.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;

void openSettings() { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 2); }

std::string setting(DeskShop& shop, const std::string& key) {
    return shop.value("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = '" + key + "'");
}

std::string stored(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string sql;
    for (const auto& [key, value] : values)
        sql +=
            "update t_SystemProfile set FValue = '" + value + "' where FCategory = 'VIP' and FKey = '" + key + "';\n";
    return sql;
}

TEST(MemberSettings, StoredTextsAreShownAsTheirControlsReadThemAndOnlyTheChangedOneIsWritten) {
    const std::vector<std::pair<std::string, std::string>> odd = {
        {"MCType", "1"},           {"SVCType", "7"},         {"CardNumProfix", "O''K"},  {"CardNumSuffix", "#"},
        {"GoodsPointWork", "1.0"}, {"CoverCardNum", "2"},    {"PrintCardNum", "-1"},     {"SVCardShareType", "1abc"},
        {"LeaveAmount", "5"},      {"DailyAmtLimit", "100"}, {"MothlyAmtLimit", "3000"}, {"InputPSWOverLim", "1"},
        {"LimitAmount", "200"}};
    DeskShop shop(stored(odd));
    ui::Session s(R"(
        expect form frmMemberConfig
        expect cmbMCType 磁卡
        expect cmbSVCType ""
        expect txtCardNumProfix O'K
        expect chkGoodsPointWork 1
        expect chkCoverCardNum 0
        expect chkPrintCardNum 0
        expect disabled cmdSave
        expect enabled fltLimitAmount
        set chkBranchShareMem 1
        expect enabled cmdSave
        click cmdSave
        expect dialog 已保存
        answer OK
        expect disabled cmdSave
        click cmdExit
    )");
    openSettings();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(setting(shop, "BranchShareMem"), "1");
    // The texts the clerk left alone stay as stored, odd ones included.
    for (const auto& [key, value] : odd) EXPECT_EQ(setting(shop, key), key == "CardNumProfix" ? "O'K" : value) << key;
    EXPECT_EQ(setting(shop, "PrintMemName"), "1");
    EXPECT_EQ(
        shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003' and FDescription = '修改会员设置'"),
        "1");
}

TEST(MemberSettings, TheBatchWritesTheChangedSettingsAndAddsAMissingRow) {
    DeskShop shop("delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'PrintCardShowNum';");
    ui::Session s;
    auto window = std::make_shared<QelCardManage::frmMemberConfig>();
    window->show(ui::vbModeless);
    EXPECT_EQ(window->settings().size(), 21u);
    EXPECT_EQ(window->buildUpdateBatch(), "");
    s.run("tab SSTabConfig 1\nset chkPrintCardShowNum 1\ntab SSTabConfig 0\nset txtCardNumProfix \"a'b\"");
    const std::string batch = window->buildUpdateBatch();
    size_t lines = 0;
    for (size_t at = batch.find("\r\n"); at != std::string::npos; at = batch.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(batch.substr(batch.size() - 2), "\r\n");
    s.run("click cmdSave\nexpect dialog 已保存\nanswer OK");
    EXPECT_EQ(setting(shop, "PrintCardShowNum"), "1");
    EXPECT_EQ(setting(shop, "CardNumProfix"), "a'b");
    window->unload();
}

// The card kinds are picked from their list: a clerk typing over one (an
// item's name, a text no item has) saves the kind the box shows, and the
// window opened again shows it.
TEST(MemberSettings, ACardKindTypedOverTheListIsTheKindSaved) {
    for (const char* typed : {"磁卡", "磁卡 ", "IC卡"}) {
        SCOPED_TRACE(typed);
        DeskShop shop;
        ui::Session s;
        auto window = std::make_shared<QelCardManage::frmMemberConfig>();
        window->show(ui::vbModeless);
        s.run(std::string("focus cmbMCType\nkey {END}{BACKSPACE}{BACKSPACE}{BACKSPACE}\ntype ") + typed +
              "\nset chkCoverCardNum 1\nclick cmdSave\nexpect dialog 已保存\nanswer OK");
        const std::string shown = window->cmbMCType.text();
        const std::string kind = setting(shop, "MCType");
        window->unload();
        EXPECT_EQ(shown, kind == "1" ? "磁卡" : kind == "0" ? "条码卡" : "") << "stored " << kind;
        auto again = std::make_shared<QelCardManage::frmMemberConfig>();
        again->show(ui::vbModeless);
        EXPECT_EQ(again->cmbMCType.text(), shown);
        again->unload();
    }
}

TEST(MemberSettings, ADailyLimitAboveTheMonthlyOneIsRefused) {
    DeskShop shop;
    ui::Session s(R"(
        tab SSTabConfig 1
        set fltDailyAmtLimit 500
        set fltMothlyAmtLimit 300
        click cmdSave
        expect dialog 储值卡每月消费限额需大于每日消费限额！
        answer OK
        expect SSTabConfig.Tab 1
        expect focus fltMothlyAmtLimit
        close
        expect dialog 数据已经修改，是否保存？
        answer Yes
        expect dialog 储值卡每月消费限额需大于每日消费限额！
        answer OK
        expect fltDailyAmtLimit 500.00
        click cmdExit
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openSettings();
    EXPECT_TRUE(s.finished()) << "the close box closed over what was typed";
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "DailyAmtLimit")), 0);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003'"), "0");

    ui::Session again(R"(
        tab SSTabConfig 1
        set fltDailyAmtLimit 300
        set fltMothlyAmtLimit 300
        click cmdExit
        expect dialog 数据已经修改，是否保存？
        answer Yes
        expect dialog 已保存
        answer OK
    )");
    openSettings();
    EXPECT_TRUE(again.finished());
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "DailyAmtLimit")), 300);
}

// Settings that cannot be read are said as that when the window opens, with
// the cause: the boxes then show no setting of the shop's.
TEST(MemberSettings, AFailedReadIsToldAtOnceAndNothingIsSaved) {
    DeskShop shop(stored({{"MCType", "1"}, {"CardNumProfix", "PFX"}}));
    ui::Session s("expect dialog-contains 会员设置读取失败\nexpect dialog-contains 数据库中缺少所需的表\nanswer OK");
    shop.raw("alter table t_SystemProfile rename to t_SystemProfile_gone");
    auto window = std::make_shared<QelCardManage::frmMemberConfig>();
    window->show(ui::vbModeless);
    EXPECT_TRUE(s.finished()) << "told as the window opened";
    shop.raw("alter table t_SystemProfile_gone rename to t_SystemProfile");
    s.run(
        "expect cmbMCType \"\"\nset chkGoodsPointWork 1\nclick cmdSave\n"
        "expect dialog-contains 会员设置读取失败\nanswer OK\nexpect enabled cmdSave");
    testsupport::leaveForm(s, *window);
    EXPECT_EQ(setting(shop, "MCType"), "1");
    EXPECT_EQ(setting(shop, "CardNumProfix"), "PFX");
}

TEST(MemberSettings, ABranchSharingCardsKeepsItsLockedSettingsLocked) {
    DeskShop shop(stored({{"InputPSWOverLim", "1"}, {"PrintCardNum", "0"}, {"LimitAmount", "80"}}),
                  ShopRole::BranchSharedOnline);
    ui::Session s(R"(
        expect disabled chkInputPSWOverLim
        expect disabled fltLimitAmount
        expect disabled cmbMCType
        expect disabled txtCardNumProfix
        expect disabled fltDailyAmtLimit
        expect enabled chkPrintCardNum
        expect chkPrintCardNum 0
        click cmdExit
    )");
    openSettings();
    EXPECT_TRUE(s.finished());
}

// Clerk A works in the window while clerk B's save lands between A's read
// and A's save: B's change of another setting stands beside A's, and A's
// change of the setting B changed is refused, A's typing kept.
TEST(MemberSettings, AnotherClerksChangeStandsAndASaveOverItIsRefused) {
    DeskShop shop;
    ui::Session session;
    testsupport::StagedScript clerkA;
    clerkA.script("tab SSTabConfig 1\nset fltLeaveAmount 5")
        .then([&] {
            shop.run("update t_SystemProfile set FValue = '200' where FCategory = 'VIP' and FKey = 'MaxFillAmount'");
        })
        .script(
            "click cmdSave\nexpect dialog 已保存\nanswer OK\nexpect disabled cmdSave\nset fltMaxFillAmount 100\nclick "
            "cmdSave")
        .script(R"(
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect fltMaxFillAmount 100.00
            expect enabled cmdSave
            click cmdExit
            expect dialog 数据已经修改，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerkA);
    openSettings();
    EXPECT_TRUE(clerkA.finished());
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "LeaveAmount")), 5);
    EXPECT_EQ(setting(shop, "MaxFillAmount"), "200");
}

// A save the shop cannot take is told by its cause; the window keeps what
// was typed, also when the close box saved, and 退出 asks before it closes.
TEST(MemberSettings, AFailedSaveIsToldByItsCauseAndKeepsWhatWasTyped) {
    struct Case {
        const char* what;
        bool readOnly;
        const char* shopFault;  // SQLite SQL run on the shop first
        const char* cause;
    };
    const Case cases[] = {
        {"a read-only shop", true, "", "数据库只能读、不能写"},
        {"a full disk", false,
         "create trigger t_full before update on t_SystemProfile begin "
         "select raise(abort, 'database or disk is full'); end",
         "磁盘已满，数据写不进去"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeskShop shop;
        if (*c.shopFault) shop.raw(c.shopFault);
        // The host opens a shop this user may not write for reading only.
        std::unique_ptr<DeskLogin> readOnly;
        if (c.readOnly) readOnly = std::make_unique<DeskLogin>(shop.shop().shopConnectString() + ";Mode=Read");
        const std::string told = "expect dialog-contains " + std::string(c.cause) + "\nanswer OK\n";
        ui::Session s("tab SSTabConfig 1\nset fltMaxFillAmount 300\nclick cmdSave\n" + told + R"(
            expect fltMaxFillAmount 300.00
            expect enabled cmdSave
            close
            expect dialog 数据已经修改，是否保存？
            answer Yes
        )" + told + R"(
            expect fltMaxFillAmount 300.00
            click cmdExit
            expect dialog 数据已经修改，是否保存？
            answer No
        )");
        openSettings();
        EXPECT_TRUE(s.finished());
        readOnly.reset();
        EXPECT_EQ(setting(shop, "MaxFillAmount"), "0");
        EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003'"), "0");
    }
}

// The racer's body: a clerk sets 储值卡最大充值金额 in the window.
TEST(MemberSettingsSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    registerDeskClasses();
    DeskLogin login(std::getenv("MEMBER_SETTINGS_CONNECT"));
    testsupport::SaveRaceClerk clerk;
    clerk.typeValue = [](const std::string& value) { return "tab SSTabConfig 1\nset fltMaxFillAmount " + value; };
    clerk.save = "click cmdSave";
    clerk.window = "frmMemberConfig";
    clerk.unsavedValue = [](ui::Form* window) {
        if (!window || !static_cast<ui::CommandButton&>(window->control("cmdSave")).enabled()) return std::string();
        return static_cast<ui::Float3D&>(window->control("fltMaxFillAmount")).text();
    };
    // A refused clerk is asked about what the window still holds (answered No).
    clerk.close = [](bool) { return std::string("click cmdExit"); };
    testsupport::runSaveRaceClerk(clerk, openSettings);
}

TEST(MemberSettings, TwoClerksChangingOneSettingSaveOnceAndTheOtherIsTold) {
    DeskShop shop;
    const auto race = testsupport::runSaveRace(
        "MemberSettingsSaveClerk.Run", shop.shop().dataFolder(),
        {{"MEMBER_SETTINGS_CONNECT", "Provider=SQLite;Data Source=" + shop.shop().shop().path().string()}},
        {"100.00", "200.00"}, "记录已被其他用户修改，请重新读取！");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(setting(shop, "MaxFillAmount"), race.saved);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003'"), "1");
}

}  // namespace
