// What every backend promises the layers above it, checked on each through
// the DbConnection interface: the same transaction nesting, batch units,
// statement-level undo and the same errors for time limits and lock waits.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/Database.h"
#include "sqldb/Deadline.h"
#include "sqldb/Executor.h"
#include "sqldb/PgConnection.h"
#include "sqldb/WaitBreaker.h"
#include "sqldb/WriterWait.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TemporaryDirectory.h"

using namespace sqldb;
using namespace std::chrono_literals;

namespace {

std::optional<DbError> contractErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

// Runs nothing; keeps what it was given and whether the time limit held.
class RecordingExecutor : public Executor {
public:
    BatchResult execute(Database& db, std::string_view text, std::span<const Value> params) override {
        return execute(static_cast<DbConnection&>(db), text, params);
    }
    BatchResult execute(DbConnection& connection, std::string_view text, std::span<const Value> params) override {
        seen = &connection;
        this->text = text;
        parameters = params.size();
        // Runs until the connection's time limit stops it (a limit only a
        // fault reaches, where the text runs without the connection's).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!timedOut && std::chrono::steady_clock::now() < until)
            timedOut = contractErrorOf([&] { connection.checkDeadline(); }).has_value();
        return {};
    }
    DbConnection* seen = nullptr;
    std::string text;
    std::size_t parameters = 0;
    bool timedOut = false;
};

}  // namespace

class BackendContract : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (postgres()) {
            static const std::string database = testsupport::PgCluster::shared().createDatabase("contract");
            database_ = database;
        }
        db = open();
        db->exec("DROP TABLE IF EXISTS t");
        db->exec("CREATE TABLE t(id int PRIMARY KEY, a varchar(20))");
    }
    bool postgres() const { return GetParam() == "postgresql"; }
    std::unique_ptr<DbConnection> open() {
        if (postgres()) return std::make_unique<PgConnection>(testsupport::PgCluster::shared().parameters(database_));
        return std::make_unique<Database>((folder_.path() / "contract.db").string());
    }
    std::int64_t rowsOf(DbConnection& c) { return c.query("SELECT count(*) FROM t").at(0, 0).integer(); }
    // Seconds of work for the backend, unless something stops it.
    std::string slowQuery() const {
        return postgres() ? "SELECT pg_sleep(30)"
                          : "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000000000) "
                            "SELECT count(*) FROM c";
    }

    testsupport::TemporaryDirectory folder_{"sqldb-contract"};
    std::string database_;
    std::unique_ptr<DbConnection> db;
};

INSTANTIATE_TEST_SUITE_P(Backends, BackendContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(BackendContract, TransactionsNestLikeTranCount) {
    auto other = open();
    db->beginTransaction();
    db->beginTransaction();
    EXPECT_EQ(db->transactionLevel(), 2);
    db->run("INSERT INTO t VALUES (1, 'a')");
    db->commitTransaction();  // inner: only counts
    EXPECT_EQ(db->transactionLevel(), 1);
    EXPECT_EQ(rowsOf(*other), 0);
    db->rollbackTransaction();  // the whole transaction, whatever the level
    EXPECT_EQ(db->transactionLevel(), 0);
    EXPECT_EQ(rowsOf(*db), 0);

    db->beginTransaction();
    db->run("INSERT INTO t VALUES (2, 'b')");
    db->commitTransaction();
    EXPECT_EQ(rowsOf(*other), 1);

    EXPECT_EQ(contractErrorOf([&] { db->commitTransaction(); })->nativeError(), 3902);
    EXPECT_EQ(contractErrorOf([&] { db->rollbackTransaction(); })->nativeError(), 3903);
}

TEST_P(BackendContract, BatchUnitsAreAllOrNothingAndHonourTransactionsBegunInside) {
    {
        BatchUnit unit(*db, BatchUnit::Mode::Immediate);
        db->run("INSERT INTO t VALUES (1, 'a')");
    }  // left without commit: undone
    EXPECT_EQ(rowsOf(*db), 0);

    db->beginTransaction();
    db->run("INSERT INTO t VALUES (2, 'kept')");
    {
        BatchUnit unit(*db, BatchUnit::Mode::Immediate);
        db->run("INSERT INTO t VALUES (3, 'undone')");
        unit.rollback();
    }
    EXPECT_EQ(db->transactionLevel(), 1);
    db->commitTransaction();
    EXPECT_EQ(db->query("SELECT a FROM t").at(0, 0).text(), "kept");

    // A batch that leaves BEGIN TRAN open keeps its work pending until that transaction ends.
    auto other = open();
    {
        BatchUnit unit(*db, BatchUnit::Mode::Immediate);
        db->beginTransaction();
        db->run("INSERT INTO t VALUES (4, 'pending')");
        unit.commit();
    }
    EXPECT_EQ(rowsOf(*other), 1);
    db->commitTransaction();
    EXPECT_EQ(rowsOf(*other), 2);
}

TEST_P(BackendContract, AFailedStatementInsideATransactionUndoesOnlyItself) {
    db->beginTransaction();
    db->run("INSERT INTO t VALUES (1, 'a')");
    auto e = contractErrorOf([&] { db->run("INSERT INTO t VALUES (1, 'again')"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ErrorCode::Constraint);
    db->run("INSERT INTO t VALUES (2, 'b')");
    db->commitTransaction();
    EXPECT_EQ(rowsOf(*db), 2);

    // Also a text the backend cannot read, as the first statement of a
    // transaction, after others, and inside a batch unit of the transaction.
    struct {
        const char* sql;
        ErrorCode code;
    } failing[] = {
        {"INSERT INTO t VALUES (1, 'again')", ErrorCode::Constraint},
        {"INSERT INTO t_missing VALUES (3)", ErrorCode::NoSuchTable},
        {"INSERT INTO t VALUES (", ErrorCode::Syntax},
    };
    int next = 10;
    for (const auto& f : failing) {
        db->beginTransaction();
        EXPECT_EQ(contractErrorOf([&] { db->run(f.sql); })->code(), f.code) << f.sql;
        db->run("INSERT INTO t VALUES (" + std::to_string(next++) + ", 'after a failure')");
        EXPECT_EQ(contractErrorOf([&] { db->run(f.sql); })->code(), f.code) << f.sql;
        {
            BatchUnit unit(*db, BatchUnit::Mode::Immediate);
            db->run("INSERT INTO t VALUES (" + std::to_string(next++) + ", 'undone')");
            EXPECT_EQ(contractErrorOf([&] { db->run(f.sql); })->code(), f.code) << f.sql;
            unit.rollback();
        }
        db->run("INSERT INTO t VALUES (" + std::to_string(next++) + ", 'after the unit')");
        db->commitTransaction();
    }
    EXPECT_EQ(rowsOf(*db), 2 + 2 * 3);
}

TEST_P(BackendContract, ATimeLimitStopsASlowStatementAndTheConnectionGoesOn) {
    auto started = std::chrono::steady_clock::now();
    auto e = contractErrorOf([&] {
        Deadline limit(*db, 100ms);
        db->query(slowQuery());
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ErrorCode::Timeout);
    EXPECT_EQ(e->message(), "Query timeout expired");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Outside the scope there is no limit any more.
    EXPECT_EQ(rowsOf(*db), 0);
    // A transaction whose first statement ran out of time goes on.
    db->beginTransaction();
    e = contractErrorOf([&] {
        Deadline limit(*db, 100ms);
        db->query(slowQuery());
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ErrorCode::Timeout);
    db->run("INSERT INTO t VALUES (1, 'a')");
    db->commitTransaction();
    EXPECT_EQ(rowsOf(*db), 1);
}

TEST_P(BackendContract, AWaitForAnotherWritersLockEndsAtTheBusyTimeout) {
    db->run("INSERT INTO t VALUES (1, 'a')");
    auto holder = open();
    holder->beginTransaction();
    holder->run("UPDATE t SET a = 'held' WHERE id = 1");
    db->setBusyTimeout(100ms);
    auto e = contractErrorOf([&] { db->run("UPDATE t SET a = 'mine' WHERE id = 1"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ErrorCode::Busy);
    holder->commitTransaction();
    EXPECT_EQ(db->run("UPDATE t SET a = 'mine' WHERE id = 1"), 1);
}

namespace {
// What the layer above is told of the waits (but each look again), the
// clerk's step it names and the stop it asks.
std::vector<WaitState> toldWaits;
std::uint64_t clerkStep = 0;
std::atomic<bool> stopAsked{false};

struct WaitWatchers {
    WaitWatchers() {
        toldWaits.clear();
        clerkStep = 1;
        stopAsked = false;
        setWaitTeller([](WaitState state) noexcept {
            if (state != WaitState::Going) toldWaits.push_back(state);
        });
        setStepSource([]() noexcept { return clerkStep; });
        setWaitBreaker([]() noexcept { return stopAsked.load(); });
    }
    ~WaitWatchers() {
        setWaitTeller(nullptr);
        setStepSource(nullptr);
        setWaitBreaker(nullptr);
    }
};
}  // namespace

// A wait for another writer is told while it lasts; once one has run out,
// the rest of the clerk's step meets the writer without waiting again, and
// the next step waits again.
TEST_P(BackendContract, AClerksStepWaitsForAnotherWriterOnceAndIsToldWhileItWaits) {
    db->run("INSERT INTO t VALUES (1, 'a')");
    auto holder = open();
    holder->beginTransaction();
    holder->run("UPDATE t SET a = 'held' WHERE id = 1");
    db->setBusyTimeout(1s);  // longer than the moment before a wait is told
    WaitWatchers watchers;
    auto busy = [&] {
        auto e = contractErrorOf([&] { db->run("UPDATE t SET a = 'mine' WHERE id = 1"); });
        return e && e->code() == ErrorCode::Busy;
    };
    EXPECT_TRUE(busy());
    EXPECT_EQ(toldWaits, (std::vector<WaitState>{WaitState::Begun, WaitState::Ended}));
    EXPECT_TRUE(busy());
    EXPECT_EQ(toldWaits.size(), 2u) << "a second wait in one step";
    clerkStep = 2;
    EXPECT_TRUE(busy());
    EXPECT_EQ(toldWaits.size(), 4u) << "the next step did not wait";
    holder->rollbackTransaction();
    EXPECT_EQ(db->run("UPDATE t SET a = 'mine' WHERE id = 1"), 1);
}

// A stop asked while a statement waits for another writer ends the wait at
// once, as a wait that ran out (on a server the statement is cancelled
// there), whatever time the wait had left.
TEST_P(BackendContract, AStopEndsAWaitForAnotherWriterAsAWaitThatRanOut) {
    db->run("INSERT INTO t VALUES (1, 'a')");
    auto holder = open();
    holder->beginTransaction();
    holder->run("UPDATE t SET a = 'held' WHERE id = 1");
    db->setBusyTimeout(std::chrono::minutes(10));
    WaitWatchers watchers;
    setWaitTeller([](WaitState state) noexcept {
        if (state == WaitState::Begun) stopAsked = true;  // the person stops the wait they are shown
    });
    auto waiting = std::async(
        std::launch::async, [&] { return contractErrorOf([&] { db->run("UPDATE t SET a = 'mine' WHERE id = 1"); }); });
    const bool ended = waiting.wait_for(30s) == std::future_status::ready;
    holder->rollbackTransaction();  // (a wait the stop did not end ends here)
    const auto e = waiting.get();
    EXPECT_TRUE(ended) << "the stop did not end the wait";
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ErrorCode::Busy) << e->message();
    EXPECT_EQ(db->query("SELECT a FROM t WHERE id = 1").at(0, 0).toText(), "a");
}

TEST_P(BackendContract, ATextRunsThroughTheConnectionsExecutorWithinItsTimeLimit) {
    // No executor anywhere: SQLite SQL passes through as it stands; a server
    // has no such fallback and says so.
    auto e = contractErrorOf([&] { db->execute("INSERT INTO t VALUES (?, 'a')", std::vector<Value>{Value(1)}); });
    if (postgres()) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), ErrorCode::Unsupported);
        EXPECT_EQ(rowsOf(*db), 0);
    } else {
        EXPECT_FALSE(e);
        EXPECT_EQ(rowsOf(*db), 1);
    }

    auto recording = std::make_shared<RecordingExecutor>();
    db->setExecutor(recording);
    db->setTimeLimit(5ms);
    db->execute("select ? + ?", std::vector<Value>{Value(1), Value(2)});
    EXPECT_EQ(recording->seen, db.get());
    EXPECT_EQ(recording->text, "select ? + ?");
    EXPECT_EQ(recording->parameters, 2u);
    EXPECT_TRUE(recording->timedOut);

    // While another executor runs a text on the connection, the texts its
    // work runs back on the connection go to that executor.
    auto running = std::make_shared<RecordingExecutor>();
    {
        DbConnection::RunningText scope(*db, *running);
        db->execute("select 1");
    }
    EXPECT_EQ(running->text, "select 1");
    db->execute("select 2");
    EXPECT_EQ(running->text, "select 1");
    EXPECT_EQ(recording->text, "select 2");
}
