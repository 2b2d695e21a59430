// Two clerks' processes create counters on one account set at the same time,
// with the seeded numbering setting and the same codes: every create
// succeeds, and no key or code is given twice.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "RetailTier.h"
#include "ZarGlobal/CDataSource.h"
#include "automation/Error.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"

extern char** environ;

namespace {

using automation::Variant;

constexpr int kCounters = 8;

void runClerk(const std::string& clerk, const std::string& login, const std::string& out) {
    RetailTier::registerOnce();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    host::ProxyGlobal::instance()->setMonitor(source);
    host::ShareProps::setCurrent(host::ShareProps::PropsString, login);
    // Start together: the parent closes the pipe on descriptor 3 once both run.
    char byte;
    while (::read(3, &byte, 1) > 0) {
    }
    std::ofstream result(out);
    for (int i = 0; i < kCounters; ++i) {
        auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
        tier->let("BaseNumber", "621");
        tier->call("GetBaseData", 621);
        auto counter = lumo::Dictionary::create();
        counter->setItem("FNumber", "0001");
        counter->setItem("FName", clerk + std::to_string(i));
        Variant record(counter);
        try {
            result << tier->call("Create", automation::byRef(record)).toLong() << "\n";
        } catch (const automation::AutomationError& e) {
            result << "error " << e.description() << "\n";
        }
    }
}

TEST(CounterRaceClerk, Run) {
    const char* clerk = std::getenv("COUNTER_RACE_CLERK");
    if (!clerk) GTEST_SKIP() << "runs only as a clerk's process of the race test";
    runClerk(clerk, std::getenv("COUNTER_RACE_LOGIN"), std::getenv("COUNTER_RACE_OUT"));
}

pid_t spawnClerk(const std::string& clerk, const std::string& login, const std::string& out, int startPipe) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("COUNTER_RACE_CLERK=" + clerk);
    env.push_back("COUNTER_RACE_LOGIN=" + login);
    env.push_back("COUNTER_RACE_OUT=" + out);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=CounterRaceClerk.Run", brief = "--gtest_brief=1";
    char* argv[] = {exe.data(), filter.data(), brief.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, startPipe, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    return pid;
}

TEST(CounterRace, TwoClerksCreatingCountersGetDistinctKeysAndCodes) {
    RetailTier shop("insert into T_Pos_Counter (FItemID, FNumber, FName) values (1, '0001', '一号柜');");
    const std::string login = "ConnectString={Provider=SQLite;Data Source=" + shop.file() +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    int start[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    const std::string folder = shop.shop().dataFolder().string();
    std::vector<pid_t> clerks;
    for (const char* clerk : {"A", "B"}) clerks.push_back(spawnClerk(clerk, login, folder + "/race-" + clerk, start[0]));
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : clerks) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> keys;
    for (const char* clerk : {"A", "B"}) {
        std::ifstream in(folder + "/race-" + clerk);
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            EXPECT_EQ(line.find("error"), std::string::npos) << clerk << ": " << line;
            keys.insert(line);
        }
        EXPECT_EQ(lines, kCounters) << clerk;
    }
    EXPECT_EQ(keys.size(), 2u * kCounters) << "no key given twice";
    EXPECT_EQ(shop.count("select * from T_Pos_Counter"), 2 * kCounters + 1);
    EXPECT_EQ(shop.count("select distinct FNumber from T_Pos_Counter"), 2 * kCounters + 1) << "no code given twice";
}

}  // namespace
