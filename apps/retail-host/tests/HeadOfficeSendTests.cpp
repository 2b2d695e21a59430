// A branch sharing cards with head office, run as the program itself: a
// top-up the program committed at the branch but could not send (head
// office refused it) before the program was killed reaches head office once,
// at the next start of the program or with "retail-host sync".
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClerkWords.h"
#include "HostProgramTest.h"
#include "ToldMessagesRecord.h"
#include "sqldb/Database.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class HeadOfficeSendInTheHost : public hosttest::HostProgramTest {
protected:
    HeadOfficeSendInTheHost() : HostProgramTest("retail-host-hqsend") {}

    // The demo as a branch sharing cards with head office in a file of its own,
    // copied from the one init made for the build. The branch keeps the place
    // its installation's key was drawn in (the computer and its account set's
    // file): the copy is given its own place, as an init here would have.
    void SetUp() override {
        writeDemoSettings();
        copyDemoShop("--role branch-shared --branch-number 02 --branch-id 12 --head-office HQ/CENTRAL");
        ASSERT_TRUE(fs::exists(shop / "data" / "retail.db"));
        const std::vector<sqldb::Value> place{(shop / "data" / "retail.db").string()};
        sqldb::Database((shop / "data" / "retail.db").string())
            .query(
                "update t_SystemProfile set FValue = substr(FValue, 1, instr(FValue, ':')) || ? "
                "where FCategory = 'VIP' and FKey = 'BranchKeyPlace'",
                place);
        ASSERT_NE(one("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchKeyPlace'"),
                  "<none>");
    }

    fs::path headOfficeFile() const { return shop / "data" / "hq" / "central.db"; }
    std::string onHeadOffice(const std::string& sql) {
        sqldb::Database db(headOfficeFile().string());
        const auto set = db.query(sql);
        return set.rowCount() ? set.at(0, 0).toText() : "<none>";
    }
    int64_t topUpsAtHeadOffice(const std::string& operationId) {
        return std::stoll(
            onHeadOffice("select count(*) from T_Pos_AddMoneyList where FOperationID = '" + operationId + "'"));
    }

    // The program tops a card up in the stored-value window while head
    // office refuses the change (its log table is gone), and is killed once
    // it has told the clerk that the top-up is saved at the branch: the
    // change waits in the branch's queue. Head office is mended afterwards.
    // Answers the change's operation identifier.
    std::string topUpCommittedThenKilled() {
        const std::string card =
            one("select r.FCardId from T_Pos_VipRecord r, T_Pos_VipType t where t.FTypeId = r.FCardType and "
                "t.FSavingFlag = '1' and r.FCardStatus = '0' and r.FDeleted = 0 and r.FVipEndDate > date('now', "
                "'+1 day') order by r.FCardId limit 1");
        sqldb::Database(headOfficeFile().string()).exec("alter table t_Log rename to t_Log_away");
        const std::vector<std::string> arguments{"--shop", shop.string(), "--user", "demo"};
        const std::string typed = "Pa55-w0rd!\n20100108\nset itNo(1) " + card +
                                  "\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\nclick cmdOk\nYes\n";
        const std::string told = runUntilThenKill(arguments, typed, "本店数据已保存");
        EXPECT_NE(told.find("本店数据已保存"), std::string::npos) << told;
        sqldb::Database(headOfficeFile().string()).exec("alter table t_Log_away rename to t_Log");
        const std::string id = one("select FOperationID from T_Pos_HeadOfficeQueue");
        EXPECT_EQ(one("select count(*) from T_Pos_AddMoneyList where FOperationID = '" + id + "'"), "1");
        EXPECT_EQ(topUpsAtHeadOffice(id), 0);
        return id;
    }

    // Runs the program with `typed` on its standard input (kept open, as a
    // person's keyboard is) and kills it with SIGKILL once it has printed
    // `text`; answers what it printed. The wait is bounded so that a program
    // that never prints it fails the test instead of holding it.
    std::string runUntilThenKill(const std::vector<std::string>& arguments, const std::string& typed,
                                 const std::string& text) {
        int input[2], printed[2];
        if (::pipe(input) != 0 || ::pipe(printed) != 0) return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, printed[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, printed[1], STDERR_FILENO);
        for (int fd : {input[0], input[1], printed[0], printed[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        // The program reads the test's settings file, as run() has it do.
        const char* kept = std::getenv("RETAIL_SETTINGS_FILE");
        const std::string keptFile = kept ? kept : "";
        ::setenv("RETAIL_SETTINGS_FILE", settingsFile().c_str(), 1);
        std::vector<std::string> args = arguments;
        std::vector<char*> argv{const_cast<char*>(RETAIL_HOST_PROGRAM)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, RETAIL_HOST_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (kept) ::setenv("RETAIL_SETTINGS_FILE", keptFile.c_str(), 1);
        else ::unsetenv("RETAIL_SETTINGS_FILE");
        ::close(input[0]);
        ::close(printed[1]);
        std::string seen;
        if (spawned == 0) {
            if (::write(input[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
                ADD_FAILURE() << "input not written";
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (seen.find(text) == std::string::npos) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
                pollfd ready{printed[0], POLLIN, 0};
                if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
                char buffer[4096];
                const ssize_t n = ::read(printed[0], buffer, sizeof buffer);
                if (n <= 0) break;
                seen.append(buffer, static_cast<size_t>(n));
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(input[1]);
        ::close(printed[0]);
        return seen;
    }
};

TEST_F(HeadOfficeSendInTheHost, ATopUpLeftByAKilledBranchReachesHeadOfficeOnceWhenTheProgramStartsAgain) {
    const std::string id = topUpCommittedThenKilled();
    ASSERT_EQ(run(shopArgument() + " --user demo", "Pa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("已把 1 笔操作发送到总部。")) << output;
    EXPECT_EQ(topUpsAtHeadOffice(id), 1);
    EXPECT_EQ(one("select count(*) from T_Pos_HeadOfficeQueue"), "0");
    ASSERT_EQ(run(shopArgument() + " --user demo", "Pa55-w0rd!\nq\n"), 0) << output;
    EXPECT_FALSE(has("发送到总部")) << output;
    EXPECT_EQ(topUpsAtHeadOffice(id), 1);
}

TEST_F(HeadOfficeSendInTheHost, ATopUpLeftByAKilledBranchReachesHeadOfficeOnceWithSync) {
    const std::string id = topUpCommittedThenKilled();
    EXPECT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("已把 1 笔操作发送到总部。")) << output;
    EXPECT_EQ(topUpsAtHeadOffice(id), 1);
    EXPECT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("没有等待发送到总部的操作。")) << output;
    EXPECT_EQ(topUpsAtHeadOffice(id), 1);
}

// A change head office keeps refusing (its log table away again): sync says
// the card waits for it, never that every copy is head office's; once head
// office takes it, a copy of the change put back in the queue (a second
// place that held it) is said to be there already, not sent once more.
TEST_F(HeadOfficeSendInTheHost, SyncSaysWhatWaitsAndAChangeHeadOfficeHoldsAlready) {
    const std::string id = topUpCommittedThenKilled();
    const std::string statement = one("select FStatement from T_Pos_HeadOfficeQueue");
    sqldb::Database(headOfficeFile().string()).exec("alter table t_Log rename to t_Log_away");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("还有 1 笔操作等待发送到总部: ")) << output;
    EXPECT_TRUE(has("1 张会员卡的变动还在等待发送到总部")) << output;
    EXPECT_FALSE(has("每张会员卡的本店数据都与总部一致。")) << output;
    sqldb::Database(headOfficeFile().string()).exec("alter table t_Log_away rename to t_Log");
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("已把 1 笔操作发送到总部。")) << output;
    EXPECT_TRUE(has("每张会员卡的本店数据都与总部一致。")) << output;

    sqldb::Database shopDb((shop / "data" / "retail.db").string());
    shopDb.query("insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement) values (?, 2, ?)",
                 std::vector<sqldb::Value>{id, statement});
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("总部已经有 1 笔等待发送的操作")) << output;
    EXPECT_FALSE(has("已把 1 笔操作发送到总部。")) << output;
    EXPECT_EQ(topUpsAtHeadOffice(id), 1);
    EXPECT_EQ(one("select count(*) from T_Pos_HeadOfficeQueue"), "0");
}

// Head office kept its own name of a member over a change of this branch's,
// and a change head office took still owes the branch's journal a follow,
// which cannot be made while head office's journal cannot be read: sync
// names the card, the field and both values once, and says what it still
// owes, failing, until the follow is made.
TEST_F(HeadOfficeSendInTheHost, SyncNamesAFieldHeadOfficeKeptAndSaysWhatItStillOwes) {
    const std::string card = one("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '0'");
    {
        sqldb::Database headOffice(headOfficeFile().string());
        headOffice.query("insert into T_Pos_VipOperation (FOperationID, FBranchNo) values ('MD-1', '02')");
        headOffice.query(
            "insert into T_Pos_MemberDataConflict (FOperationID, FCardId, FField, FCaption, FBranchValue, "
            "FHeadOfficeValue, FBranchNo, FDate) values ('MD-1', ?, 'FVipName', '姓名', '孙静B', '孙静H', '02', "
            "'2024-05-20 09:00:00')",
            std::vector<sqldb::Value>{card});
        // Every read of head office's points journal fails.
        headOffice.exec("alter table T_Pos_VipGiftList rename to T_Pos_VipGiftList_away");
        headOffice.exec(
            "create view T_Pos_VipGiftList as select g.* from T_Pos_VipGiftList_away g, (select "
            "abs(-9223372036854775807 - 1) as failing) f");
    }
    exec("insert into T_Pos_HeadOfficeFollow (FOperationID, FSince) values ('MD-1', '2024-05-20 09:00:00')");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("会员卡【" + card + "】的姓名：本店改成“孙静B”时，总部已经改成了“孙静H”")) << output;
    EXPECT_TRUE(has("总部已经记下的 1 笔操作，本店的记账还没有改成总部记在的卡上")) << output;
    sqldb::Database(headOfficeFile().string())
        .exec("drop view T_Pos_VipGiftList; alter table T_Pos_VipGiftList_away rename to T_Pos_VipGiftList");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_FALSE(has("孙静B")) << output;
    EXPECT_FALSE(has("总部已经记下的")) << output;
    EXPECT_EQ(one("select count(*) from T_Pos_HeadOfficeFollow"), "0");
}

// A queue that cannot be read (here every read of it fails) is said, and is
// no "nothing waits".
TEST_F(HeadOfficeSendInTheHost, SyncSaysAQueueItCannotReadAndFails) {
    exec("alter table T_Pos_HeadOfficeQueue rename to T_Pos_HeadOfficeQueue_away");
    exec(
        "create view T_Pos_HeadOfficeQueue as select q.* from T_Pos_HeadOfficeQueue_away q, "
        "(select abs(-9223372036854775807 - 1) as failing) f");
    EXPECT_NE(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("等待发送到总部的操作读不出来")) << output;
    EXPECT_FALSE(has("没有等待发送到总部的操作。")) << output;
}

// Head office's landings on cards out of use cannot be read (every read of
// the one this branch has there fails): sync says so by its cause and
// fails, though every other step of it went well; nothing passes for "no
// landing".
TEST_F(HeadOfficeSendInTheHost, SyncSaysLandingsItCannotReadAndFails) {
    sqldb::Database headOffice(headOfficeFile().string());
    headOffice.exec("alter table T_Pos_OutOfUseLanding rename to T_Pos_OutOfUseLanding_away");
    headOffice.exec(
        "insert into T_Pos_VipOperation (FOperationID, FBranchNo) values ('LANDED-1', '02');"
        "insert into T_Pos_OutOfUseLanding_away (FOperationID, FCardId, FCardStatus, FAmount, FBranchNo) values "
        "('LANDED-1', 'C1', '3', 40, '02');"
        "create view T_Pos_OutOfUseLanding as select FOperationID, FCardId, FCardStatus, "
        "FAmount + abs(-9223372036854775807 - 1) as FAmount, FPoints, FOperDate, FBranchNo, FLandDate, FMovedTo, "
        "FMoveOperationID "
        "from T_Pos_OutOfUseLanding_away");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("没有能从总部取得落在停用卡上的操作: ")) << output;
    for (const char* step : {"等待发送到总部的操作读不出来", "没有从总部取来本店没有的会员卡",
                             "没有从总部补齐本店的操作", "没有使会员卡的本店数据与总部一致"})
        EXPECT_FALSE(has(step)) << output;
}

// Head office's file damaged: sync tells each step it could not do by the
// cause, in the clerk's words, with the engine's own words only below it as
// the detail; and the command line's record holds what it told.
TEST_F(HeadOfficeSendInTheHost, AHeadOfficeThatCannotBeOpenedIsToldByItsCauseAtSync) {
    {
        std::ofstream damaged(headOfficeFile(), std::ios::trunc);
        for (int i = 0; i < 1000; ++i) damaged << "garbage";
    }
    const int synced = run("sync " + shopArgument(), "");
    EXPECT_EQ(synced, 1) << output;
    EXPECT_TRUE(has("没有从总部取来本店没有的会员卡: 无法连接总部数据库。")) << output;
    EXPECT_TRUE(has("数据库文件已经损坏")) << output;
    EXPECT_TRUE(has("详细信息: ")) << output;
    // Every line but a detail reads in the clerk's words.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("详细信息") != std::string::npos) continue;
        EXPECT_EQ(hosttest::clerkWordsFault({ui::MessageRoad::CommandLine, "chs", "", line}), "") << line;
    }
    // What the program told is in this test's record, which the check of every message reads too.
    const char* record = std::getenv("RETAIL_TOLD_MESSAGES");
    ASSERT_NE(record, nullptr);
    const auto told = retailhost::ToldMessagesRecord::read(hosttest::fileText(record));
    bool noted = false;
    for (const auto& m : told) noted = noted || m.text.find("没有从总部取来本店没有的会员卡") != std::string::npos;
    EXPECT_TRUE(noted) << hosttest::fileText(record);

    // A clerk who chose English reads every line of it in English.
    std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("Could not take in the cards head office made that the shop lacks: ")) << output;
    std::istringstream english(output);
    for (std::string line; std::getline(english, line);) {
        if (line.find("Details") != std::string::npos) continue;
        EXPECT_EQ(hosttest::untranslatedFault({ui::MessageRoad::CommandLine, "en", "", line}), "") << line;
    }
}

}  // namespace
