// A whole session at the terminal as a person has it (standard input not a
// terminal): log in, open the item form, meet a message box and leave it
// with q, type Chinese into a grid cell, save while another user holds the
// database, retry once it is free, quit; a crash of it would leave no core
// file holding the password typed.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "HostProgramTest.h"
#include "ProgramOnPipes.h"
#include "sqldb/Database.h"

namespace {

using Session = hosttest::ProgramOnPipes;

class TerminalSession : public hosttest::HostProgramTest {
protected:
    TerminalSession() : HostProgramTest("retail-host-session") {}
};

TEST_F(TerminalSession, LoginFormBoxChineseLockedSaveRetriedAndQuit) {
    writeDemoSettings();
    copyDemoShop();
    std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=1\n";
    // Started where a crash would leave a core file, it allows itself none:
    // the password typed below would be in it.
    rlimit core{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    const rlimit was = core;
    core.rlim_cur = core.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &core), 0);
    Session s({"--shop", shop.string()}, settingsFile().string());
    ::setrlimit(RLIMIT_CORE, &was);
    s.type("demo");
    s.type("Pa55-w0rd!");
    ASSERT_TRUE(s.waitFor("欢迎，demo")) << s.output();
    if (core.rlim_max != 0) {
        EXPECT_EQ(s.softLimit("Max core file size"), "0");
    }
    s.type("i 02.00007");
    ASSERT_TRUE(s.waitFor("frmItem")) << s.output();
    // A message box, left with q.
    s.type("cell Spread 3 1");
    s.type("click cmdDelete");
    ASSERT_TRUE(s.waitFor("单位已使用，不能删除！")) << s.output();
    s.type("q");
    // Chinese typed into a grid cell, in a new row of the second unit.
    s.type("edit Spread 1 2 1");
    s.type("cell Spread 3 2");
    s.type("type 中文条码");
    s.type("key {ENTER}");
    ASSERT_TRUE(s.waitFor("中文条码")) << s.output();
    {
        // Another user holds the database while the clerk saves.
        sqldb::Database other((shop / "data" / "retail.db").string());
        other.exec("BEGIN IMMEDIATE");
        s.type("click cmdOK");
        ASSERT_TRUE(s.waitFor("数据库正被其他用户使用")) << s.output();
        other.exec("ROLLBACK");
    }
    s.type("q");  // the box; the form comes back with the rows
    ASSERT_TRUE(s.waitFor("中文条码")) << s.output();
    s.type("click cmdOK");
    ASSERT_TRUE(s.waitFor("已保存物料 02.00007")) << s.output();
    s.type("q");
    EXPECT_EQ(s.finish(), 0) << s.output();

    for (const char* scriptWording : {"!!", "script", "unexpected", "Internal error", "expect"})
        EXPECT_EQ(s.output().find(scriptWording), std::string::npos) << scriptWording << "\n" << s.output();
    sqldb::Database db((shop / "data" / "retail.db").string());
    const auto r = db.query(
        "select count(*) from t_ItemPrice p join t_ICItem i on i.FItemID = p.FItemID "
        "where i.FNumber = '02.00007' and p.FBarCode = '中文条码'");
    EXPECT_EQ(r.at(0, 0).toInteger(), 1) << s.output();
}

}  // namespace
