// The schema upgrade when a step fails, and when two processes connect first
// at the same moment.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "AcctCtlFixture.h"
#include "LocalDBSvc.h"
#include "ado/Connection.h"
#include "host/Cache.h"

namespace {

using acctctltest::AcctCtlTest;

// Each connect() goes through the service as a client's would, and the upgrade runs inside the
// first one of a process. The tests prepare the stored version or tables in the way, connect, and
// then read the outcome from the database and the log.
class SchemaUpgrade : public AcctCtlTest {
protected:
    std::string version() {
        return value("select FValue from t_ad_SystemProfile where FKey = 'Version' and FCategory = 'Base'");
    }
    // object_id gives null for a name that does not exist, and value() answers that as the text
    // "NULL".
    bool exists(const char* table) { return value(std::string("select object_id('") + table + "')") != "NULL"; }
    // A process that has not connected yet.
    void newProcess() {
        // What the process remembers of its upgrade goes with the "{System}" category, so the next
        // connect tries again. The server's name is in the same category and has to be put back.
        host::Cache::facade()->removeCategory("{System}"),
            host::Cache::facade()->add("{System}", "DBServer", automation::Variant("."), automation::Variant());
    }
    // Getting the connection is what starts the upgrade; the connection itself is not needed and
    // is closed at once.
    void connect() { Sorvin123::LocalDBSvc().GetConnection()->close(); }
};

TEST_F(SchemaUpgrade, AFailingStepLeavesNothingOfItselfAndTheNextProcessRunsIt) {
    // The third statement of step 1.4 makes t_Purviews, which is in the way.
    acctCtl_.run("create table t_Purviews (FBlocking int)");
    connect();
    // Each step stands by itself: 1.1 to 1.3 stay done with their tables, and the failed 1.4 moves
    // the version no further.
    EXPECT_EQ(version(), "1.3");
    EXPECT_TRUE(exists("t_ad_Company"));
    // These tables come from step 1.4 or later. The statements of 1.4 that had run before the
    // third one failed must have been undone with it.
    EXPECT_FALSE(exists("t_Users"));
    EXPECT_FALSE(exists("t_Objects"));
    EXPECT_FALSE(exists("t_UserWarrant"));
    EXPECT_FALSE(exists("t_AutoBKLog"));
    EXPECT_EQ(value("select FVersion from t_ad_dbtype where FTypeID = 1"), "2000");
    EXPECT_EQ(logEntries("LocalDBSvc::UpdateTable"), 1);
    // Within this process the upgrade is not tried again.
    connect();
    EXPECT_EQ(logEntries("LocalDBSvc::UpdateTable"), 1);

    acctCtl_.run("drop table t_Purviews");
    // Both are needed, the blocking table gone and a new process. The upgrade then goes on from
    // 1.3, which works only because 1.4 left no table of its own behind.
    newProcess();
    connect();
    EXPECT_EQ(version(), "1.6");
    EXPECT_EQ(count("select count(*) from t_Purviews"), 39);
    EXPECT_EQ(count("select count(*) from t_UserWarrant"), 4);
}

TEST_F(SchemaUpgrade, AStoredVersionDecidesWhichStepsRun) {
    // 1.6 is the newest step, so 1.6 and 2.0 have nothing to run and a higher version is not
    // lowered. From 1.5 only the step 1.6 runs.
    struct Case {
        const char* stored;
        const char* after;
        bool typeWritten;
    } cases[] = {{"1.6", "1.6", false}, {"2.0", "2.0", false}, {"1.5", "1.6", true}};
    for (const auto& c : cases) {
        acctCtl_.run(std::string("update t_ad_SystemProfile set FValue = '") + c.stored + "' where FKey = 'Version'");
        // Emptied for each case, so that "2000" afterwards shows that this connect wrote it.
        acctCtl_.run("update t_ad_dbtype set FVersion = '' where FTypeID = 1");
        newProcess();
        // Only the step's own table is missing: step 1.6 needs what 1.4 and 1.5 made.
        if (std::string(c.stored) == "1.5") {
            acctCtl_.run(
                "create table t_Purviews (FPurviewID int, FObjectID int, FName varchar(30), FAccessMask int, "
                "FAccessUse int, FDescription varchar(100), FParentPurviewID int)");
            acctCtl_.run(
                "create table t_UserWarrant (FUserID int, FAcctID int, FObjectID int, FAcctAuth bit, FAccessMask int)");
        }
        connect();
        EXPECT_EQ(version(), c.after) << c.stored;
        EXPECT_EQ(value("select FVersion from t_ad_dbtype where FTypeID = 1"), c.typeWritten ? "2000" : "") << c.stored;
    }
    // A version that is no number counts as 1.0.
    acctCtl_.run("drop table t_Purviews");
    acctCtl_.run("drop table t_UserWarrant");
    acctCtl_.run("update t_ad_SystemProfile set FValue = 'n/a' where FKey = 'Version'");
    newProcess();
    connect();
    EXPECT_EQ(version(), "1.6");
}

TEST_F(SchemaUpgrade, TwoProcessesConnectingAtOnceRunEachStepOnce) {
    // A forked child has its own copy of the memory, so the two share only the database and the
    // log file, as two real processes do.
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test. It turns any failure into exit code 1 and
        // leaves by _exit, which runs no destructors, so the fixture is cleaned up by the parent
        // alone.
        if (child == 0) {
            int rc = 0;
            try {
                connect();
            } catch (...) {
                rc = 1;
            }
            ::_exit(rc);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(version(), "1.6");
    std::string text = log();
    for (const char* v : {"1.1", "1.4", "1.6"}) {
        std::string note = std::string("Execute upgrade SQL scripts for V") + v;
        // The first and the last place of the note are the same unless it was written twice, which
        // would mean that both processes ran the step.
        EXPECT_EQ(text.find(note), text.rfind(note)) << v;
    }
    // The process that comes second must find the steps done, not fail on tables that already
    // exist.
    EXPECT_EQ(logEntries("LocalDBSvc::UpdateTable") + logEntries("LocalDBSvc::UpgradeDB()"), 0) << text;
}

}  // namespace
