// The inventory tools screen in the host program, scripted on the demo shop:
// an INI key and a per-user setting written and read back after a restart,
// a switch and a period, the shop's items copied under the progress window,
// and the seeded toolbar buttons as the console reads them.
#include <gtest/gtest.h>

#include <fstream>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

class ToolsInTheHost : public hosttest::HostProgramTest {
protected:
    ToolsInTheHost() : HostProgramTest("retail-host-tools") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
    int runScreen(const std::string& text) {
        auto p = dir.path() / "tools.script";
        std::ofstream(p) << text;
        return run("run tools --script '" + p.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n");
    }
    std::string scalar(const std::string& sql) {
        sqldb::Database db((shop / "data" / "retail.db").string());
        const auto set = db.query(sql);
        return set.rowCount() ? set.at(0, 0).toText() : std::string();
    }
};

TEST_F(ToolsInTheHost, SettingsSurviveARestartAndItemsCopyUnderTheProgressWindow) {
    const std::string ini = (dir.path() / "tools.ini").string();
    const std::string items = scalar("select count(*) from t_ICItem");
    ASSERT_EQ(runScreen(R"(
        expect form frmTools
        set txtIniFile ")" +
                        ini + R"("
        set txtSection Scale
        set txtKey Port
        set txtValue COM2
        click cmdIniWrite
        expect lblMessage "INI “Scale/Port” = “COM2”"
        click cmdSettingWrite
        expect lblMessage "设置已保存 “Scale/Port”"
        set txtSwitch "NOSUCH' or '1'='1"
        click cmdSwitch
        expect lblMessage "开关 “NOSUCH' or '1'='1” = -1"
        set txtDate 2013-07-15
        click cmdPeriod
        expect lblMessage "期间 “2013-07-15” = 7"
        click cmdCopyItems
        expect lblMessage "已复制物料 )" +
                        items + R"( 行"
        click cmdButtons
        expect lblMessage "工具栏按钮 5 个: 0*=新增 1=保存 2= 3=打印 4=退出"
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_TRUE(has("进度: 复制物料 0/" + items)) << output;
    EXPECT_TRUE(has("进度: 复制物料 " + items + "/" + items)) << output;

    ASSERT_EQ(runScreen(R"(
        set txtIniFile ")" +
                        ini + R"S("
        set txtSection Scale
        set txtKey Port
        click cmdIniRead
        expect lblMessage "INI “Scale/Port” = “COM2”"
        click cmdSettingRead
        expect lblMessage "设置 “Scale/Port” = “COM2”"
        set txtKey Other
        click cmdSettingRead
        expect lblMessage "设置 “Scale/Other” = “(无)”"
        click cmdClose
    )S"),
              0)
        << output;
}

// On a shop this user may not write, what the screen cannot do is told by
// its cause, not as a bare -1, "(无)" or "没有保存".
TEST_F(ToolsInTheHost, WhatCannotBeWrittenOnAReadOnlyShopIsToldByItsCause) {
    makeShopReadOnly();
    ASSERT_EQ(runScreen(R"(
        set txtSection Scale
        set txtKey Port
        set txtValue COM2
        click cmdSettingWrite
        read lblMessage
        click cmdTableNo
        read lblMessage
        click cmdBillNo
        read lblMessage
        click cmdClose
    )"),
              0)
        << output;
    const std::string readOnly = "数据库只能读、不能写";
    for (const char* answer : {"lblMessage = 设置 “Scale/Port” 没有保存：", "lblMessage = 内码 “ICStockBill” = -1：",
                               "lblMessage = 单据号 (无)："})
        EXPECT_TRUE(has(answer + readOnly)) << answer << "\n" << output;
    makeShopWritable();
}

// The toolbar buttons cannot be read: the screen says so by the cause.
TEST_F(ToolsInTheHost, ButtonsThatCannotBeReadAreToldByTheCause) {
    sqldb::Database((shop / "data" / "retail.db").string())
        .exec("alter table t_HostToolbarButton rename to t_HostToolbarButton_away");
    ASSERT_EQ(runScreen(R"(
        click cmdButtons
        read lblMessage
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_TRUE(has("lblMessage = 工具栏按钮读不出来：数据库中缺少所需的表")) << output;
}

class InitProgressInTheHost : public hosttest::HostProgramTest {
protected:
    InitProgressInTheHost() : HostProgramTest("retail-host-init-progress") {}
};

TEST_F(InitProgressInTheHost, TheProgressWindowFollowsTheSteps) {
    writeDemoSettings();
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_EQ(count("进度: 建立账套 0/4"), 1u) << output;
    EXPECT_TRUE(has("进度: 门店已建立 4/4")) << output;
}

}  // namespace
