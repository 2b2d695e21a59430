#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "AdoTestSupport.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

using namespace adotest;
using automation::Variant;

namespace {

// A query that keeps the database busy for minutes (300^4 rows joined),
// written so that both executors take it.
constexpr const char* kSlowCount = "select count(*) from n a, n b, n c, n d";

class CommandTimeoutTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("create table n (a int)");
        cn->beginTrans();
        for (int i = 0; i < 300; ++i) exec("insert into n values (" + std::to_string(i) + ")");
        cn->commitTrans();
    }

    void expectTimeout(const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), ado::err::Timeout);
        EXPECT_EQ(e.source(), ado::kProviderSource);
        EXPECT_EQ(e.description(), "Query timeout expired");
        ASSERT_EQ(cn->errors()->count(), 1);
        EXPECT_EQ(cn->errors()->item(Variant(0))->sqlState(), "HYT00");
    }
};

TEST_F(CommandTimeoutTest, SlowQueryStopsAtTheConnectionsOrTheCommandsLimit) {
    EXPECT_EQ(cn->commandTimeout(), 30);
    cn->setCommandTimeout(1);
    expectTimeout(captured([&] { cn->execute(kSlowCount); }));
    EXPECT_EQ(count("n"), 300);  // the connection goes on

    // The command's own limit applies, whatever the connection's.
    cn->setCommandTimeout(0);
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(Variant(cn));
    cmd->setCommandText(kSlowCount);
    cmd->setCommandTimeout(1);
    expectTimeout(captured([&] { cmd->execute(); }));
    EXPECT_EQ(errorOf([&] { cmd->setCommandTimeout(-1); }), ado::err::InvalidArgument);
}

// Another connection holds the write lock: one whose lock wait is a second
// gives up its BeginTrans, and a write, after that second instead of its
// commands' 30, and says the database is busy.
TEST_F(CommandTimeoutTest, ALockWaitEndsTheWaitForAnotherWriterBeforeTheCommandsTime) {
    auto holder = connect();
    holder->beginTrans();
    holder->execute("insert into n values (1000)");
    auto waiter = connect();
    ASSERT_EQ(waiter->commandTimeout(), 30);
    waiter->setLockWait(1);
    EXPECT_EQ(errorOf([&] { waiter->setLockWait(-1); }), ado::err::InvalidArgument);
    const std::function<void()> attempts[] = {[&] { waiter->beginTrans(); },
                                              [&] { waiter->execute("insert into n values (2000)"); }};
    for (const auto& attempt : attempts) {
        auto refused = std::async(std::launch::async, [&] { return captured(attempt); });
        // (Without the lock wait the attempt ends after its 30 s, when this has failed.)
        ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "it waited as long as its commands may run";
        const auto e = refused.get();
        EXPECT_NE(e.number(), 0);
        EXPECT_NE(e.description(), "Query timeout expired") << "a lock wait, not the command's time";
    }
    holder->rollbackTrans();
}

// The program's setting bounds every connection's wait for another writer,
// the components' connections without a time limit (CommandTimeout 0)
// included, and what runs on the open database directly: each gives up
// after it and says the database is busy. Without the setting: 30 s.
TEST_F(CommandTimeoutTest, TheProgramsLockWaitBoundsEveryConnectionsWaitForAnotherWriter) {
    sys::TemporarySettings settings;
    EXPECT_EQ(connect()->lockWait(), 30);
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds", int64_t{1});
    auto holder = connect();
    holder->beginTrans();
    holder->execute("insert into n values (1000)");
    auto waiter = connect();
    EXPECT_EQ(waiter->lockWait(), 1);
    waiter->setCommandTimeout(0);
    const std::function<void()> attempts[] = {[&] { waiter->beginTrans(); },
                                              [&] { waiter->execute("insert into n values (2000)"); },
                                              [&] { waiter->connection().exec("insert into n values (3000)"); }};
    for (const auto& attempt : attempts) {
        auto refused = std::async(std::launch::async, [&] {
            try {
                attempt();
                return std::string("it wrote");
            } catch (const automation::AutomationError& e) {
                return std::to_string(e.number());
            } catch (const sqldb::DbError& e) {
                return e.code() == sqldb::ErrorCode::Busy ? std::to_string(ado::err::Timeout) : e.message();
            }
        });
        // (Without the setting the attempt waits ten minutes.)
        ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "it waited as long as a command without a limit";
        EXPECT_EQ(refused.get(), std::to_string(ado::err::Timeout));
    }
    holder->rollbackTrans();
}

TEST_F(CommandTimeoutTest, WriteCutShortInATransactionLeavesNothingBehind) {
    exec("create table t (a int)");
    exec("insert into t values (1)");
    cn->beginTrans();
    exec("insert into t values (2)");
    cn->setCommandTimeout(1);
    expectTimeout(captured([&] { exec(std::string("update t set a = (") + kSlowCount + ")"); }));

    // The database undid the whole transaction: a later write must not be
    // committed on its own, and committing reports the loss.
    EXPECT_EQ(errorOf([&] { exec("insert into t values (3)"); }), ado::err::NoTransaction);
    EXPECT_EQ(errorOf([&] { cn->commitTrans(); }), ado::err::NoTransaction);
    EXPECT_EQ(connect()->execute("select count(*) from t")->value(0).toLong(), 1);

    // The same after RollbackTrans, which ends it quietly.
    cn->beginTrans();
    exec("insert into t values (2)");
    expectTimeout(captured([&] { exec(std::string("update t set a = (") + kSlowCount + ")"); }));
    cn->rollbackTrans();
    exec("insert into t values (4)");
    auto rs = connect()->execute("select a from t order by a");
    EXPECT_EQ(rs->getString(), "1\r4\r");
}

}  // namespace
