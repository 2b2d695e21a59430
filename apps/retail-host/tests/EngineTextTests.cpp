// What the database engine says in English reaches the clerk as its cause
// in the user's language, the engine's words as the detail: a top-up in a
// shop whose files this user may not write, and a shop whose disk is full
// when the program starts (which is no reason to call it another system's),
// also when the limit is on the size of the user's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "AccountSetFile.h"
#include "FailureText.h"
#include "HostProgram.h"
#include "HostProgramTest.h"
#include "testsupport/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

class EngineTextInTheHost : public hosttest::HostProgramTest {
protected:
    EngineTextInTheHost() : HostProgramTest("retail-host-engine-text") {}
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }
};

TEST_F(EngineTextInTheHost, AReadOnlyShopsTopUpIsToldWhyItWasNotSaved) {
    const std::string card =
        one("select min(r.FCardId) from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType where "
            "r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1' and r.FVipEndDate > date('now', '+1 day')");
    const fs::path file = shop / "data" / "retail.db";
    const std::string before = hosttest::fileText(file);
    makeShopReadOnly();
    auto script = dir.path() / "top-up.script";
    std::ofstream(script) << "expect form frmStoreCardManage\n"
                             "set itNo(1) "
                          << card
                          << "\n"
                             "click cmdSearch(1)\n"
                             "edit vsDetail(1) 3 1 100\n"
                             "cell vsDetail(1) 8 1\n"
                             "click cmdOk\n"
                             "answer Yes\n"
                             "expect title 错误\n"
                             "expect dialog-contains 数据库只能读、不能写\n"
                             "expect dialog-contains attempt to write a readonly database\n"
                             "answer OK\n"
                             "click cmdCancel\n"
                             "expect dialog 数据已经修改，是否保存？\n"
                             "answer No\n";
    fs::permissions(script, fs::perms::others_read, fs::perm_options::add);
    EXPECT_EQ(run("run 20100108 --script '" + script.string() + "' --shop '" + shop.string() + "' --user demo",
                  "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    EXPECT_EQ(hosttest::fileText(file), before);
    makeShopWritable();
}

// The check before the login, on a disk where no file may grow (the
// database's shared-memory file cannot be made), in a process of its own.
TEST_F(EngineTextInTheHost, AFullDiskAtTheStartIsToldAsSuchNotAsAnotherSystemsFile) {
    const fs::path file = shop / "data" / "retail.db";
    for (const char* extra : {"-wal", "-shm"}) fs::remove(file.string() + extra);
    const std::string told = testsupport::inChildProcess([&] {
        testsupport::limitFileSize(0);
        retailhost::HostProgram::setUp();
        try {
            retailhost::checkAccountSetFile(file);
        } catch (const retailhost::HostFailure& refused) {
            return std::string(refused.what());
        }
        return std::string("accepted");
    });
    EXPECT_EQ(told.find("不是本系统的账套"), std::string::npos) << told;
    EXPECT_EQ(told.rfind("门店的账套文件 " + file.string() + " 没有打开，也没有改动它。\n  读写磁盘出错", 0), 0u)
        << told;
    EXPECT_NE(told.find("详细信息: "), std::string::npos) << told;
}

// The same disk as a limit on the size of the files this user writes, as
// `ulimit -f` sets it: the program is told that a write failed, instead of
// being ended by the signal the limit sends, and tells the clerk why.
TEST_F(EngineTextInTheHost, AFileSizeLimitIsToldAsAFullDiskNotEndedByItsSignal) {
    for (const char* extra : {"-wal", "-shm"}) fs::remove((shop / "data" / "retail.db").string() + extra);
    // Room for what the program prints, none for the database's shared-memory file.
    runUnder = "prlimit --fsize=16384";
    EXPECT_EQ(runScriptOnShop("20100104", "click cmdExit\n"), 1) << output;
    EXPECT_TRUE(has("读写磁盘出错，数据写不进去")) << output;
}

// The account-control catalogue's schema damaged on disk.
TEST_F(EngineTextInTheHost, ADamagedAccountControlFileIsToldAsDamaged) {
    const std::string stateBefore = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    const fs::path file = shop / "data" / "acctctl.db";
    std::string text = hosttest::fileText(file);
    ASSERT_GT(text.size(), 4096u);
    for (std::size_t i = 2000; i < 4096; i += 3) text[i] = static_cast<char>(i * 31);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    auto script = dir.path() / "acctctl.script";
    std::ofstream(script) << "expect form frmAcctCtl\nset txtListCompany 01\nset txtListPassword s\n"
                             "click cmdListAccounts\nread lblMessage\nclick cmdClose\n";
    EXPECT_EQ(run("run acctctl --script '" + script.string() + "' --shop '" + shop.string() + "' --user demo",
                  "Pa55-w0rd!\n"),
              0)
        << output;
    ::setenv("XDG_STATE_HOME", stateBefore.c_str(), 1);
    EXPECT_TRUE(has("lblMessage = 数据库文件已经损坏，读不出来：请用备份恢复。")) << output;
    EXPECT_TRUE(has("详细信息: -2147467259 database disk image is malformed")) << output;
}

}  // namespace
