// The member settings window over a real account set: the 21 "VIP"
// settings shown and written back, the limits check, the branch locks and
// the failures that must not blank the settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "automation/Registry.h"
#include "frmMemberConfig.h"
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

TEST(MemberSettings, StoredTextsAreShownAsTheirControlsReadThemAndAll21AreWrittenBack) {
    DeskShop shop(stored({{"MCType", "1"},
                          {"SVCType", "7"},
                          {"CardNumProfix", "O''K"},
                          {"CardNumSuffix", "#"},
                          {"GoodsPointWork", "1.0"},
                          {"CoverCardNum", "2"},
                          {"PrintCardNum", "-1"},
                          {"SVCardShareType", "1abc"},
                          {"LeaveAmount", "5"},
                          {"DailyAmtLimit", "100"},
                          {"MothlyAmtLimit", "3000"},
                          {"InputPSWOverLim", "1"},
                          {"LimitAmount", "200"}}));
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
        expect disabled cmdSave
        click cmdExit
    )");
    openSettings();
    EXPECT_TRUE(s.finished());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MCType", "1"},          {"SVCType", "-1"},         {"CardNumProfix", "O'K"},   {"CardNumSuffix", "#"},
        {"GoodsPointWork", "1"},  {"CoverCardNum", "0"},     {"PrintCardNum", "0"},      {"UptMemMsgDirect", "0"},
        {"PrintMemName", "1"},    {"BranchShareMem", "1"},   {"ManPointRuleIndep", "0"}, {"SetVipGiftAtZb", "0"},
        {"SVCardShareType", "1"}, {"AllowFillPlusAmt", "0"}, {"PrintCardShowNum", "0"},  {"InputPSWOverLim", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(setting(shop, key), value) << key;
    for (const char* key : {"LeaveAmount", "DailyAmtLimit", "MaxFillAmount", "MothlyAmtLimit", "LimitAmount"})
        EXPECT_NE(setting(shop, key), "<null>") << key;
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "LimitAmount")), 200);
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "MothlyAmtLimit")), 3000);
    EXPECT_EQ(
        shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003' and FDescription = '修改会员设置'"),
        "1");
}

TEST(MemberSettings, TheBatchWritesEverySettingAndAddsAMissingRow) {
    DeskShop shop("delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'PrintCardShowNum';");
    ui::Session s;
    auto window = std::make_shared<QelCardManage::frmMemberConfig>();
    window->show(ui::vbModeless);
    const std::string batch = window->buildUpdateBatch();
    EXPECT_EQ(window->settings().size(), 21u);
    size_t lines = 0;
    for (size_t at = batch.find("\r\n"); at != std::string::npos; at = batch.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 21u);
    EXPECT_EQ(batch.substr(batch.size() - 2), "\r\n");
    s.run(
        "tab SSTabConfig 1\nset chkPrintCardShowNum 1\ntab SSTabConfig 0\nset txtCardNumProfix \"a'b\"\nclick cmdSave");
    EXPECT_EQ(setting(shop, "PrintCardShowNum"), "1");
    EXPECT_EQ(setting(shop, "CardNumProfix"), "a'b");
    window->unload();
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
    )");
    openSettings();
    EXPECT_TRUE(s.finished());
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "DailyAmtLimit")), 0) << "the close box closed without saving";
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0003'"), "0");

    ui::Session again(R"(
        tab SSTabConfig 1
        set fltDailyAmtLimit 300
        set fltMothlyAmtLimit 300
        click cmdExit
        expect dialog 数据已经修改，是否保存？
        answer Yes
    )");
    openSettings();
    EXPECT_TRUE(again.finished());
    EXPECT_DOUBLE_EQ(std::stod(setting(shop, "DailyAmtLimit")), 300);
}

TEST(MemberSettings, AfterAFailedReadNothingIsSaved) {
    DeskShop shop(stored({{"MCType", "1"}, {"CardNumProfix", "PFX"}}));
    ui::Session s;
    shop.raw("alter table t_SystemProfile rename to t_SystemProfile_gone");
    auto window = std::make_shared<QelCardManage::frmMemberConfig>();
    window->show(ui::vbModeless);
    shop.raw("alter table t_SystemProfile_gone rename to t_SystemProfile");
    s.run(
        "expect cmbMCType \"\"\nset chkGoodsPointWork 1\nclick cmdSave\n"
        "expect dialog-contains 会员设置读取失败\nanswer OK\nexpect enabled cmdSave");
    window->unload();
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

}  // namespace
