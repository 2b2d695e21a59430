// The state machine of units of work, watched on recording connections.
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "RecordingConnection.h"
#include "StubTier.h"
#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/ClsGlobal.h"
#include "automation/Registry.h"
#include "host/ProxyGlobal.h"

using namespace ZarGlobal;
using automation::ObjectPtr;
using host::TransMode;
using Lines = std::vector<std::string>;

namespace {

// The same CDataSource plays two parts here: it is the monitor of the proxy global, and the object
// on which the stub bodies request connections and mark their units. It is declared after
// connections and so destroyed before it, which matters because its factory points into
// connections.
class UnitsOfWork : public testing::Test {
protected:
    void SetUp() override {
        source = std::make_shared<CDataSource>();
        // Must be in place before the first unit runs, so that its connections are recording ones.
        source->setConnectionFactory(connections.factory());
        host::ProxyGlobal::instance()->setMonitor(source);
        source->setDsn("ConnectString=db;UserID=1");
    }
    // The proxy global outlives the fixture; without this reset it would go on using this test's
    // data source as its monitor.
    void TearDown() override { host::ProxyGlobal::instance()->setMonitor(nullptr); }

    // A stub tier created through the object factory.
    ObjectPtr tier(std::optional<TransMode> mode, std::function<void()> body) {
        // Each call registers the same name again and creates the object at once, so tiers made
        // earlier keep their own mode and body. Going through createInstance is what attaches the
        // monitor; a stub straight from makeStubTier has none.
        registry.add("Test.Tier", [=] { return makeStubTier(mode, body); });
        return host::ProxyGlobal::instance()->createInstance("Test.Tier");
    }
    void run(const ObjectPtr& t) { t->call("Run"); }

    automation::Registry::Override registry;
    RecordingConnections connections;
    std::shared_ptr<CDataSource> source;
};

TEST_F(UnitsOfWork, OutermostTransactionBeginsAtTheRequestAndEndsAtTheLeave) {
    auto t = tier(TransMode::RequiresTransaction, [&] {
        // This request writes both "open" and BEGIN. The COMMIT follows only when Run returns, not
        // at setComplete, which just marks the unit.
        source->connectionObject();
        source->setComplete();
    });
    run(t);
    EXPECT_EQ(connections.transactions(), (Lines{"c1 open db", "c1 BEGIN", "c1 COMMIT"}));
    EXPECT_TRUE(connections.made[0]->isOpen());  // kept for the next outermost call

    connections.log->clear();
    // Without setComplete the unit rolls back, so rollback is the default. No open line appears
    // because c1 is still open from the first run.
    auto failed = tier(TransMode::RequiresTransaction, [&] { source->connectionObject(); });
    run(failed);
    EXPECT_EQ(connections.transactions(), (Lines{"c1 BEGIN", "c1 ROLLBACK"}));
    EXPECT_EQ(connections.made.size(), 1u);
    EXPECT_EQ(source->callDepth(), 0);
}

// Compares the raw log, since transactions() would drop the lines that matter here. One open line,
// two requests of four lines each and two dirty-read requests of three lines each make the 15
// expected lines.
TEST_F(UnitsOfWork, ConnectionRequestsSetTheSessionEachTime) {
    auto t = tier(TransMode::NoTransactions, [&] {
        source->connectionSrvObject();
        source->connectionSrvObject();
        source->setDirtyRead(true);
        source->connectionObject();
        source->unCommittedConnectionObject();
    });
    run(t);
    EXPECT_EQ(*connections.log,
              (Lines{"c1 open db", "c1 SET TRANSACTION ISOLATION LEVEL READ COMMITTED", "c1 SET NOCOUNT ON",
                     "c1 DBCC TRACEOFF", "c1 cursor 2", "c1 SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
                     "c1 SET NOCOUNT ON", "c1 DBCC TRACEOFF", "c1 cursor 2",
                     "c1 SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "c1 SET NOCOUNT OFF", "c1 cursor 3",
                     "c1 SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "c1 SET NOCOUNT OFF", "c1 cursor 3"}));
    // The dirty-read mark ends with the unit.
    connections.log->clear();
    run(tier(TransMode::NoTransactions, [&] { source->connectionObject(); }));
    // Entry 0 is already the isolation level, because c1 stayed open and no open line comes before
    // it.
    EXPECT_EQ(connections.log->at(0), "c1 SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
}

// The first inner call begins on c1, which the outer state has already opened, so no second open
// is logged. The second inner call gets c2, which is closed at the end while c1 stays open.
TEST_F(UnitsOfWork, NestedTransactionBorrowsTheBaseConnectionOnce) {
    auto inner = tier(TransMode::RequiresTransaction, [&] {
        source->connectionObject();
        source->setComplete();
    });
    auto outer = tier(TransMode::NoTransactions, [&] {
        source->connectionObject();
        run(inner);
        run(inner);  // the base state has lent its connection to a transaction: a new one
    });
    run(outer);
    EXPECT_EQ(connections.transactions(),
              (Lines{"c1 open db", "c1 BEGIN", "c1 COMMIT", "c2 open db", "c2 BEGIN", "c2 COMMIT", "c2 close"}));
}

TEST_F(UnitsOfWork, JoinedCallsShareTheMark) {
    auto abortingUser = tier(TransMode::UsesTransaction, [&] { source->setAbort(); });
    // Captured by reference, so the same outer object serves both runs. The marks are complete,
    // abort in the first run, giving ROLLBACK, and complete, abort, complete in the second, giving
    // COMMIT: the last mark decides.
    bool completeAfter = false;
    auto outer = tier(TransMode::RequiresTransaction, [&] {
        source->connectionObject();
        source->setComplete();
        run(abortingUser);
        if (completeAfter) source->setComplete();
    });
    run(outer);
    completeAfter = true;
    run(outer);
    EXPECT_EQ(connections.transactions(), (Lines{"c1 open db", "c1 BEGIN", "c1 ROLLBACK", "c1 BEGIN", "c1 COMMIT"}));
}

// Numbers follow the order in which connections are made, the log the order in which they are
// opened. The outer unit's connection is therefore c1 although it opens last, after c2 and c3. The
// nested connections are closed only once the outermost unit has committed.
TEST_F(UnitsOfWork, NewStatesInsideATransactionGetConnectionsOfTheirOwn) {
    auto reader = tier(TransMode::NoTransactions, [&] { source->connectionObject(); });
    auto own = tier(TransMode::RequiresNewTransaction, [&] {
        source->connectionObject();
        source->setComplete();
    });
    auto outer = tier(TransMode::RequiresTransaction, [&] {
        run(reader);  // a state without transaction, on its own connection
        run(own);     // the enclosing unit has not begun yet: its own transaction works
        source->connectionObject();
        source->setComplete();
    });
    run(outer);
    EXPECT_EQ(connections.transactions(), (Lines{"c2 open db", "c3 open db", "c3 BEGIN", "c3 COMMIT", "c1 open db",
                                                 "c1 BEGIN", "c1 COMMIT", "c2 close", "c3 close"}));
}

TEST_F(UnitsOfWork, ASecondWriteTransactionOfTheProcessIsRefusedAtOnce) {
    auto own = tier(TransMode::RequiresNewTransaction, [&] { source->connectionObject(); });
    auto reader = tier(TransMode::NoTransactions, [&] { source->connectionObject(); });
    int error = 0;
    auto outer = tier(TransMode::RequiresTransaction, [&] {
        // Must come before run(own): it begins the outer transaction, and that is what makes the
        // nested one refused. In the test above the order is reversed and both commit.
        source->connectionObject();
        // The error is caught inside the outer body, so it never leaves the opening call and the
        // outer unit can still commit. The log shows c2 opened but without a BEGIN, so the refusal
        // comes after the open.
        error = errorNumberOf([&] { run(own); });
        run(reader);
        source->setComplete();
    });
    run(outer);
    EXPECT_EQ(error, 100);
    EXPECT_EQ(connections.transactions(),
              (Lines{"c1 open db", "c1 BEGIN", "c2 open db", "c3 open db", "c1 COMMIT", "c2 close", "c3 close"}));
    // A connection beside the writer waits only briefly; the writer's own without limit.
    EXPECT_EQ(connections.made[0]->timeout, 0);
    EXPECT_EQ(connections.made[2]->timeout, 1);
}

TEST_F(UnitsOfWork, AnErrorLeavingTheOpeningCallRollsTheUnitBack) {
    auto t = tier(TransMode::RequiresTransaction, [&] {
        source->connectionObject();
        // The unit is marked complete before the error is raised, yet the log ends in ROLLBACK: an
        // error leaving the call outweighs the mark. The error still reaches the caller with its
        // number, 5.
        source->setComplete();
        automation::raise(5, "Test");
    });
    EXPECT_EQ(errorNumberOf([&] { run(t); }), 5);
    EXPECT_EQ(connections.transactions(), (Lines{"c1 open db", "c1 BEGIN", "c1 ROLLBACK"}));
    EXPECT_EQ(source->callDepth(), 0);
}

TEST_F(UnitsOfWork, AFailedCommitLeavesTheMonitorReady) {
    auto t = tier(TransMode::RequiresTransaction, [&] {
        source->connectionObject();
        source->setComplete();
    });
    // A first successful run is needed so that made[0] exists and can be told to fail its next
    // commit.
    run(t);
    connections.made[0]->failCommit = true;
    EXPECT_EQ(errorNumberOf([&] { run(t); }), -2147467259);
    EXPECT_EQ(source->callDepth(), 0);
    connections.made[0]->failCommit = false;
    // Clears the lines of the failed unit, so that the comparison below covers only the third run.
    // That run logs no open line, which shows c1 was kept.
    connections.log->clear();
    run(t);  // the next unit begins afresh on the same connection
    EXPECT_EQ(connections.transactions(), (Lines{"c1 BEGIN", "c1 COMMIT"}));
}

// The transaction starts with the first connection request, so a unit that is only marked complete
// logs nothing at all, not even an open.
TEST_F(UnitsOfWork, AUnitThatNeverAskedForItsConnectionEndsNothing) {
    auto t = tier(TransMode::RequiresTransaction, [&] { source->setComplete(); });
    run(t);
    EXPECT_EQ(connections.transactions(), Lines{});
}

// What counts is that TransMode is present, not its value: NotAnMTSObject reads as 0 and is still
// watched, with a call depth of 1 inside the body. The plain object runs at depth 0 and gets no
// monitor.
TEST_F(UnitsOfWork, OnlyObjectsDeclaringATransModeAreWatched) {
    auto plain = tier(std::nullopt, [&] { EXPECT_EQ(source->callDepth(), 0); });
    run(plain);
    EXPECT_EQ(plain->monitor(), nullptr);
    auto watched = tier(TransMode::NotAnMTSObject, [&] { EXPECT_EQ(source->callDepth(), 1); });
    run(watched);
    EXPECT_NE(watched->monitor(), nullptr);

    ClsGlobal global;
    EXPECT_EQ(global.getTransMode(automation::Variant(plain)), -1);
    EXPECT_EQ(global.call("GetTransMode", automation::Variant(watched)).toLong(), 0);
    auto broken = makeStubTier(std::nullopt, [] {});
    // Here TransMode exists but gives text that is no number. getTransMode must answer -1, as for
    // an absent member, and leave the global Err at 0.
    broken->on("TransMode", [](auto) { return automation::Variant("two"); });
    automation::Err().clear();
    EXPECT_EQ(global.getTransMode(automation::Variant(ObjectPtr(broken))), -1);
    EXPECT_EQ(automation::Err().number(), 0);
}

TEST_F(UnitsOfWork, ChangeDsnInsideAUnitDropsItsTransaction) {
    auto t = tier(TransMode::RequiresTransaction, [&] {
        source->connectionObject();
        // Closes c1 in the middle of the unit, with neither COMMIT nor ROLLBACK in the log. The
        // next request then opens c2 with the new login and begins again, so setComplete commits
        // only the work done on c2.
        source->changeDsn();
        source->setDsn("ConnectString=db2;UserID=1");
        source->connectionObject();
        source->setComplete();
    });
    run(t);
    EXPECT_EQ(connections.transactions(),
              (Lines{"c1 open db", "c1 BEGIN", "c1 close", "c2 open db2", "c2 BEGIN", "c2 COMMIT"}));
}

}  // namespace
