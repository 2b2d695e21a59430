// Two clerks' processes create counters on one account set at the same time,
// with the seeded numbering setting and the same codes: every create
// succeeds, and no key or code is given twice.
#include <gtest/gtest.h>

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
#include "testsupport/ProcessRace.h"

namespace {

using automation::Variant;

// Counters made by each clerk. Two clerks make 16, and with the seeded counter the table ends with
// 17 rows.
constexpr int kCounters = 8;

void runClerk(const std::string& clerk, const std::string& login, const std::string& out) {
    // The clerk runs in a process of its own and has no RetailTier object, so registration, data
    // source and login properties are all set up here before the first CreateObject.
    RetailTier::registerOnce();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    host::ProxyGlobal::instance()->setMonitor(source);
    host::ShareProps::setCurrent(host::ShareProps::PropsString, login);
    // Waiting comes after the set-up, so that both processes start creating together and their
    // inserts can overlap.
    testsupport::waitAtStartingGate();
    std::ofstream result(out);
    for (int i = 0; i < kCounters; ++i) {
        auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
        tier->let("BaseNumber", "621");
        // The type's catalogue row is read on the same object before Create is called on it.
        tier->call("GetBaseData", 621);
        auto counter = lumo::Dictionary::create();
        // The seeded counter already holds 0001, so every create has to count up to a free code.
        // The names differ, A0 to B7, so just the codes can clash.
        counter->setItem("FNumber", "0001");
        counter->setItem("FName", clerk + std::to_string(i));
        Variant record(counter);
        try {
            // If Create throws, nothing of this line has been written yet, so each create leaves
            // exactly one line, a key or an error.
            result << tier->call("Create", automation::byRef(record)).toLong() << "\n";
        } catch (const automation::AutomationError& e) {
            result << "error " << e.description() << "\n";
        }
    }
}

TEST(CounterRaceClerk, Run) {
    const char* clerk = std::getenv("COUNTER_RACE_CLERK");
    if (!clerk) GTEST_SKIP() << "runs only as a clerk's process of the race test";
    // The race sets all three variables together; the login and output path are read without a
    // test for null.
    runClerk(clerk, std::getenv("COUNTER_RACE_LOGIN"), std::getenv("COUNTER_RACE_OUT"));
}

TEST(CounterRace, TwoClerksCreatingCountersGetDistinctKeysAndCodes) {
    RetailTier shop("insert into T_Pos_Counter (FItemID, FNumber, FName) values (1, '0001', '一号柜');");
    const std::string login = "ConnectString={Provider=SQLite;Data Source=" + shop.file() +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    const std::string folder = shop.shop().dataFolder().string();
    // The name must match the clerk test above, which is what each process runs.
    testsupport::ProcessRace race("CounterRaceClerk.Run");
    for (const char* clerk : {"A", "B"})
        race.add({{"COUNTER_RACE_CLERK", clerk},
                  {"COUNTER_RACE_LOGIN", login},
                  {"COUNTER_RACE_OUT", folder + "/race-" + clerk}});
    // Exit code 0 does not prove that the creates worked, since runClerk writes errors to its
    // file; the lines are checked below.
    ASSERT_EQ(race.run(), std::vector<int>({0, 0}));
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
    // The keys of both clerks go into one set, so a key given twice makes it smaller than 16.
    EXPECT_EQ(keys.size(), 2u * kCounters) << "no key given twice";
    EXPECT_EQ(shop.count("select * from T_Pos_Counter"), 2 * kCounters + 1);
    EXPECT_EQ(shop.count("select distinct FNumber from T_Pos_Counter"), 2 * kCounters + 1) << "no code given twice";
}

}  // namespace
