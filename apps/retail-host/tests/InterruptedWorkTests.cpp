// Interrupted work in the real program: a signal mid-way through a batch of
// cards or a POS bill run ends the run between two cards or bills, each made
// whole, and the clerk is told what was made and what became of the save in
// flight; Ctrl-C, SIGTERM or SIGHUP at the console's prompt ends the program
// with a word; and a new shop's files are private to the user who made it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostProgramTest.h"
#include "ProgramOnPipes.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

class InterruptedWork : public hosttest::HostProgramTest {
protected:
    InterruptedWork() : HostProgramTest("retail-host-interrupted") {}
    void SetUp() override { writeDemoSettings(); }

    long cardsMade(const std::string& prefix) {
        return std::stol(one("select count(*) from T_Pos_VipRecord where FCardId like '" + prefix + "%'"));
    }
    fs::path script(const std::string& text) {
        const fs::path p = dir.path() / "batch.script";
        std::ofstream(p) << text;
        return p;
    }
};

std::string batchOf(int count) {
    return R"(
        expect form frmBatchMakeCard
        click iptCard(1) button
        expect form frmMCType
        dblclick Ldg 2
        expect form frmBatchMakeCard
        set iptCard(5) Q
        set iptCard(6) 00001
        set iptCard(7) 10
        set IntCardCount )" +
           std::to_string(count) + "\nclick cmdOK\n" +
           (count > 100 ? "expect dialog 新增卡数量超过100，可能需长时间等待，确定吗？\nanswer Yes\n" : "");
}

TEST_F(InterruptedWork, ASignalMidBatchEndsTheRunBetweenTwoWholeCardsAndSaysSo) {
    copyDemoShop();
    // More cards than the run can make before the signal comes.
    hosttest::ProgramOnPipes host(
        {"run", "20100105", "--script", script(batchOf(50000)).string(), "--shop", shop.string(), "--user", "demo"},
        settingsFile().string());
    host.type("Pa55-w0rd!");
    ASSERT_TRUE(host.waitUntil([&] { return cardsMade("Q") >= 5; })) << host.output();
    host.signal(SIGINT);
    // A run that went on past the stop was killed at the program's limit:
    // the run below would go through every card it made.
    ASSERT_EQ(host.finish(), 128 + SIGINT) << host.output();
    const long made = cardsMade("Q");
    const std::string& said = host.output();
    EXPECT_NE(said.find("程序收到中断信号（Ctrl-C），已停止。"), std::string::npos) << said;
    EXPECT_NE(said.find("制卡中止,共生成了" + std::to_string(made) + "张会员卡"), std::string::npos) << said;
    EXPECT_TRUE(said.find("中断时正在进行的保存已经完成。") != std::string::npos ||
                said.find("中断时没有正在进行的保存。") != std::string::npos)
        << said;
    // Every card made is whole: its opening points journalled, its numbers consecutive from the start.
    EXPECT_EQ(one("select count(*) from T_Pos_VipGiftList where FCardId like 'Q%'"), std::to_string(made));
    EXPECT_EQ(one("select max(FCardId) from T_Pos_VipRecord where FCardId like 'Q%'"),
              "Q" + std::string(5 - std::to_string(made).size(), '0') + std::to_string(made));

    // Started again for the three cards still wanted, the run asks once, skips every card it made before and
    // says how many it skipped.
    ASSERT_EQ(run("run 20100105 --script '" +
                      script(batchOf(3) + R"(
        expect dialog 会员卡号Q00001已存在，是否继续!
        answer Yes
        expect dialog 制卡成功,共生成了3张会员卡,跳过了)" +
                             std::to_string(made) + R"(个已存在的卡号
        answer OK
        click cmdCancel
    )")
                          .string() +
                      "' --shop '" + shop.string() + "' --user demo",
                  "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_FALSE(has("!!")) << output;
    EXPECT_EQ(cardsMade("Q"), made + 3);
    EXPECT_EQ(one("select max(FCardId) from T_Pos_VipRecord where FCardId like 'Q%'"),
              "Q" + std::string(5 - std::to_string(made + 3).size(), '0') + std::to_string(made + 3));
}

TEST_F(InterruptedWork, CtrlCInAPosBillRunEndsItBetweenTwoWholeBillsAndSaysHowManyWereMade) {
    copyDemoShop();
    // The bills the run makes, their invoices and their tickets' records.
    const std::string made = "select count(*) from ICStockBill where FTranType = 21";
    const std::string invoices = "select count(*) from ICSale where FFromPos = 1";
    const std::string recorded = "select count(distinct FBillNo) from T_Pos_Build_Bill";
    const long before = std::stol(one(made)), invoicesBefore = std::stol(one(invoices)),
               recordedBefore = std::stol(one(recorded));
    // The demo's POS sales of the period make several hundred bills.
    const fs::path run = script(R"(
        expect form frmCreateSaleBill
        pick cmbDept 门店销售部
        pick cmbUser 0
        click cmdRun
        answer Yes
    )");
    hosttest::ProgramOnPipes host(
        {"run", "20080202", "--script", run.string(), "--shop", shop.string(), "--user", "demo"},
        settingsFile().string());
    host.type("Pa55-w0rd!");
    ASSERT_TRUE(host.waitUntil([&] { return std::stol(one(made)) >= before + 8; })) << host.output();
    host.signal(SIGINT);
    EXPECT_EQ(host.finish(), 128 + SIGINT) << host.output();
    const long bills = std::stol(one(made)) - before;
    const std::string& said = host.output();
    EXPECT_NE(said.find("程序收到中断信号（Ctrl-C），已停止。"), std::string::npos) << said;
    EXPECT_NE(said.find("生成单据中止，共生成 [" + std::to_string(bills) + "] 张单据，其余的单据没有生成。"),
              std::string::npos)
        << said;
    // Stopped long before the end, and every bill made is whole: its rows, its invoice and its tickets.
    EXPECT_LT(bills, 100) << said;
    EXPECT_EQ(one("select count(*) from ICStockBill b where FTranType = 21 and not exists "
                  "(select 1 from ICStockBillEntry e where e.FInterID = b.FInterID)"),
              "0");
    EXPECT_EQ(std::stol(one(invoices)) - invoicesBefore, bills);
    EXPECT_EQ(std::stol(one(recorded)) - recordedBefore, bills);
}

// Ctrl-C, SIGTERM and SIGHUP (the terminal closed) each stop the program at
// the console's prompt with a word.
TEST_F(InterruptedWork, EachStopSignalAtTheConsolesPromptEndsTheProgramWithAWord) {
    copyDemoShop();
    const struct {
        int number;
        std::string name;
    } signals[] = {{SIGINT, "Ctrl-C"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& s : signals) {
        SCOPED_TRACE(s.name);
        hosttest::ProgramOnPipes host({"--shop", shop.string()}, settingsFile().string());
        host.type("demo");
        host.type("Pa55-w0rd!");
        ASSERT_TRUE(host.waitFor("功能（序号")) << host.output();
        host.signal(s.number);
        EXPECT_EQ(host.finish(), 128 + s.number) << host.output();
        EXPECT_NE(host.output().find("程序收到中断信号（" + s.name + "），已停止。"), std::string::npos)
            << host.output();
        EXPECT_NE(host.output().find("中断时没有正在进行的保存。"), std::string::npos) << host.output();
    }
}

// A save waiting for another process's write, stopped: the wait ends at
// once, the program says the step had not begun, and nothing was saved.
TEST_F(InterruptedWork, CtrlCWhileASaveWaitsForAnotherWriterEndsTheWaitAndSaysSo) {
    copyDemoShop();
    // A wait the stop comes well within.
    std::ofstream(settingsFile(), std::ios::app)
        << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=600\n";
    const std::string balance = one("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '8800000004'");
    hosttest::ProgramOnPipes host({"--shop", shop.string(), "--user", "demo", "--terminal"}, settingsFile().string(),
                                  std::chrono::seconds(60));
    host.type("Pa55-w0rd!");
    host.type("20100108");
    for (const char* line : {"tab sstbStoreCard 1", "set itNo(1) 8800000004", "click cmdSearch(1)",
                             "edit vsDetail(1) 3 1 100.00", "cell vsDetail(1) 8 1", "read vsDetail(1)"})
        host.type(line);
    ASSERT_TRUE(host.waitFor("vsDetail(1) = ")) << host.output();
    sqldb::Database other((shop / "data" / "retail.db").string());
    other.exec("BEGIN IMMEDIATE");
    host.type("click cmdOk");
    host.type("answer Yes");
    ASSERT_TRUE(host.waitFor("是否确认【会员卡充值】?")) << host.output();
    // The save begins its wait for the write as the question is answered; the
    // terminal says so once it has lasted a moment. The stop comes then, not
    // after a guessed time a loaded machine may not have reached the wait in.
    ASSERT_TRUE(host.waitFor("（正在等待数据库：其他用户可能正在使用它）")) << host.output();
    host.signal(SIGINT);
    EXPECT_EQ(host.finish(), 128 + SIGINT) << host.output();
    other.exec("ROLLBACK");
    EXPECT_NE(host.output().find("中断时正在等待另一个用户的保存结束，这一步还没有开始：什么也没有保存。"),
              std::string::npos)
        << host.output();
    EXPECT_EQ(host.output().find("中断时没有正在进行的保存。"), std::string::npos) << host.output();
    // The amount typed goes with the program, said.
    EXPECT_NE(host.output().find("  “储值管理”中输入的数据没有保存，已经放弃。"), std::string::npos) << host.output();
    EXPECT_EQ(one("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId = '8800000004'"), balance);
}

TEST_F(InterruptedWork, ANewShopsFilesAreTheirUsersAlone) {
    // The demo shop as this build's init made it, copied with its modes.
    copyDemoShop();
    // A connection that is open has its WAL and shared-memory files beside the database.
    sqldb::Database open((shop / "data" / "retail.db").string());
    open.exec("create table t_Opened (FValue int)");
    auto mode = [](const fs::path& p) {
        struct stat s {};
        return ::stat(p.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
    };
    const struct {
        fs::path file;
        int expected;
    } cases[] = {
        {shop, 0700},
        {shop / "data", 0700},
        {shop / "shop.settings", 0600},
        {shop / "data" / "retail.db", 0600},
        {shop / "data" / "retail.db-wal", 0600},
        {shop / "data" / "retail.db-shm", 0600},
        {shop / "data" / "acctctl.db", 0600},
    };
    for (const auto& c : cases) EXPECT_EQ(mode(c.file), c.expected) << c.file;
}

}  // namespace
