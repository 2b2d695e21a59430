#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <thread>

#include "sqldb/Database.h"
#include "sqldb/Deadline.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"

using namespace sqldb;
using namespace std::chrono_literals;

namespace {

std::optional<DbError> pgErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace

class PgConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& server = testsupport::PgCluster::shared();
        database = server.createDatabase("sqldb");
    }
    void SetUp() override {
        pg = connect();
        pg->exec("DROP TABLE IF EXISTS t; CREATE TABLE t(id int PRIMARY KEY, a text)");
    }
    static std::unique_ptr<PgConnection> connect() {
        return std::make_unique<PgConnection>(testsupport::PgCluster::shared().parameters(database));
    }
    std::int64_t rowsOf(PgConnection& c) { return c.query("SELECT count(*) FROM t").at(0, 0).integer(); }
    // True once a connection to the test's database waits for a lock (false
    // when `instead` holds first).
    static bool waitForALockWaiter(const std::function<bool()>& instead = {}) {
        return testsupport::PgCluster::shared().waitForALockWait(database, instead);
    }

    static inline std::string database;
    std::unique_ptr<PgConnection> pg;
};

TEST_F(PgConnectionTest, ValuesTravelAsTheirKindsAndComeBackCompact) {
    pg->exec(
        "CREATE TEMP TABLE v(i int, b bigint, f float8, d numeric(18,2), s varchar(20), c char(4), y bytea, "
        "ts timestamp, dt date, ok boolean, n text)");
    std::vector<Value> in{Value(7),
                          Value(std::int64_t{1} << 40),
                          Value(0.1),
                          Value(12.345),
                          Value("Ab €"),
                          Value("x"),
                          Value::blob({0, 1, 0xff}),
                          Value("2024-05-01 13:07:00.5"),
                          Value("2024-05-01"),
                          Value(1),
                          Value()};
    EXPECT_EQ(pg->run("INSERT INTO v VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10::int::boolean,$11)", in), 1);
    auto rs = pg->query("SELECT * FROM v");
    ASSERT_EQ(rs.rowCount(), 1u);
    EXPECT_EQ(rs.at(0, "i").integer(), 7);
    EXPECT_EQ(rs.at(0, "b").integer(), std::int64_t{1} << 40);
    EXPECT_EQ(rs.at(0, "f").real(), 0.1);
    EXPECT_EQ(rs.at(0, "d").real(), 12.35);  // rounded by the column, half away from zero
    EXPECT_EQ(rs.at(0, "s").text(), "Ab €");
    EXPECT_EQ(rs.at(0, "c").text(), "x   ");
    EXPECT_EQ(rs.at(0, "y").value(), Value::blob({0, 1, 0xff}));
    EXPECT_EQ(rs.at(0, "ts").text(), "2024-05-01 13:07:00.500");
    EXPECT_EQ(rs.at(0, "dt").text(), "2024-05-01 00:00:00.000");
    EXPECT_EQ(rs.at(0, "ok").integer(), 1);
    EXPECT_TRUE(rs.at(0, "n").isNull());
    EXPECT_EQ(rs.columns()[3].type, TypeInfo::decimal(18, 2));
    EXPECT_EQ(rs.columns()[4].type, TypeInfo::text(20));
    EXPECT_EQ(rs.columns()[7].type.type, ColumnType::DateTime);
}

TEST_F(PgConnectionTest, EmptyValuesAndLongListsOfNumbersTravelIntact) {
    // A few values (kept in place) and many (more than fit there, numbers
    // whose texts outgrow the room kept for them): an empty blob or text is
    // a value, never a null, and every number comes back as it went.
    auto roundTrip = [&](std::vector<Value> in) {
        std::string select = "SELECT ";
        for (std::size_t i = 1; i <= in.size(); ++i) select += (i > 1 ? ", $" : "$") + std::to_string(i);
        auto rs = pg->query(select, in);
        std::vector<Value> out;
        for (std::size_t c = 0; c < in.size(); ++c) out.push_back(rs.at(0, c).value());
        return out;
    };
    const std::vector<Value> few{Value::blob({}), Value(""), Value(std::numeric_limits<std::int64_t>::min()),
                                 Value(-1.5e-300)};
    auto back = roundTrip(few);
    EXPECT_EQ(back[0], Value::blob({}));
    EXPECT_FALSE(back[1].isNull());
    EXPECT_EQ(back[1].text(), "");
    EXPECT_EQ(back[2].integer(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back[3].real(), -1.5e-300);
    std::vector<Value> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(i % 2 ? Value(std::numeric_limits<std::int64_t>::max() - i) : Value(1.0 / (i + 3)));
    many.push_back(Value::blob({}));
    many.push_back(Value());
    back = roundTrip(many);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(back[i], many[i]) << i;
    EXPECT_EQ(back[40], Value::blob({}));
    EXPECT_TRUE(back[41].isNull());
}

TEST_F(PgConnectionTest, StatementsArePreparedOncePerTextAndParameterKinds) {
    for (int i = 1; i <= 3; ++i) pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(i), Value("x")});
    EXPECT_EQ(pg->preparedCount(), 1u);
    // A real where an integer went before needs a statement of its own.
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE id < $1", std::vector<Value>{Value(2.5)}).at(0, 0).integer(), 2);
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE id < $1", std::vector<Value>{Value(3)}).at(0, 0).integer(), 2);
    EXPECT_EQ(pg->preparedCount(), 3u);
}

TEST_F(PgConnectionTest, TransactionCommandsTravelWithTheNextCommand) {
    // Round trips and the commands the server was sent in them.
    using Cost = std::pair<std::uint64_t, std::uint64_t>;
    auto costOf = [&](const std::function<void()>& work) {
        auto trips = pg->roundTrips(), commands = pg->commandsSent();
        work();
        return Cost{pg->roundTrips() - trips, pg->commandsSent() - commands};
    };
    pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(1), Value("x")});  // prepared, limits set
    // BEGIN and the write lock travel with the first statement, which needs
    // no savepoint; then COMMIT.
    EXPECT_EQ(costOf([&] {
                  pg->beginTransaction();
                  pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(2), Value("y")});
                  pg->commitTransaction();
              }),
              Cost(2, 4));
    // A batch unit inside a transaction that holds the lock adds no round
    // trip, nor a savepoint where it comes first; the second statement's
    // savepoint travels with it, and COMMIT releases it.
    EXPECT_EQ(costOf([&] {
                  pg->beginTransaction();
                  {
                      BatchUnit unit(*pg, BatchUnit::Mode::Immediate);
                      pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(3), Value("z")});
                      unit.commit();
                  }
                  pg->commitTransaction();
              }),
              Cost(2, 4));
    EXPECT_EQ(costOf([&] {
                  pg->beginTransaction();
                  pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(4), Value("z")});
                  pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(5), Value("z")});
                  pg->commitTransaction();
              }),
              Cost(3, 6));
    // A reading unit begins with its first statement; one that sent nothing costs nothing.
    EXPECT_EQ(costOf([&] {
                  BatchUnit unit(*pg, BatchUnit::Mode::Deferred);
                  EXPECT_EQ(rowsOf(*pg), 5);
                  unit.commit();
              }),
              Cost(2, 3));
    EXPECT_EQ(costOf([&] {
                  BatchUnit unit(*pg, BatchUnit::Mode::Deferred);
                  unit.commit();
              }),
              Cost(0, 0));
    // A transaction that ran nothing ends without a word, committed or not.
    for (bool commit : {true, false})
        EXPECT_EQ(costOf([&] {
                      pg->beginTransaction();
                      EXPECT_NE(pg->writeLockNumber(), 0u);
                      commit ? pg->commitTransaction() : pg->rollbackTransaction();
                      EXPECT_FALSE(pg->inTransaction());
                  }),
                  Cost(0, 0));
}

TEST_F(PgConnectionTest, TheCounterIsReadWithTheWriteLockAsItHeldOnceTheLockWasHad) {
    pg->exec("DROP TABLE IF EXISTS c; CREATE TABLE c(v bigint); INSERT INTO c VALUES (1)");
    auto other = connect();
    pg->setLockCounter("c", "v");
    other->setLockCounter("c", "v");
    // A transaction begun and its first statement (which takes the lock once
    // the counter's row was found).
    auto begin = [&] {
        const auto before = pg->roundTrips();
        pg->beginTransaction();
        pg->query("SELECT 1");
        return pg->roundTrips() - before;
    };
    EXPECT_EQ(pg->writeLockNumber(), 0u);
    EXPECT_EQ(begin(), 2u);
    const auto first = pg->writeLockNumber();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(pg->counterAtLock(), 1);
    {
        // A unit inside does not take the lock again.
        BatchUnit unit(*pg, BatchUnit::Mode::Immediate);
        EXPECT_EQ(pg->writeLockNumber(), first);
        unit.commit();
    }
    pg->commitTransaction();
    EXPECT_EQ(pg->writeLockNumber(), 0u);
    EXPECT_EQ(pg->counterAtLock(), std::nullopt);

    // A writer changes the counter and commits while this one waits for the
    // lock: the change is told (the row read before the wait was older).
    other->beginTransaction();
    other->run("UPDATE c SET v = v + 1");
    EXPECT_EQ(other->counterAtLock(), 1);
    auto waited = std::async(std::launch::async, begin);
    EXPECT_TRUE(waitForALockWaiter());
    other->commitTransaction();
    EXPECT_EQ(waited.get(), 2u);
    EXPECT_EQ(pg->counterAtLock(), 2);
    pg->commitTransaction();
    // A change rolled back leaves its mark on the row: read again once, the
    // same row needs no second look.
    other->beginTransaction();
    other->run("UPDATE c SET v = v + 1");
    other->rollbackTransaction();
    for (auto trips : {2u, 1u}) {
        EXPECT_EQ(begin(), trips);
        EXPECT_EQ(pg->counterAtLock(), 2);
        pg->commitTransaction();
    }
    // Without a row to read the lock is taken all the same: the statement
    // that went behind the lock's read is undone and sent again once the
    // lock is held, and the next transaction takes the lock first.
    pg->run("DELETE FROM c");
    pg->beginTransaction();
    pg->run("INSERT INTO t VALUES (1, 'x')");
    EXPECT_EQ(pg->counterAtLock(), std::nullopt);
    other->setBusyTimeout(100ms);
    other->beginTransaction();
    auto busy = pgErrorOf([&] { other->run("INSERT INTO t VALUES (2, 'y')"); });
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->code(), ErrorCode::Busy);
    other->rollbackTransaction();
    pg->commitTransaction();
    EXPECT_EQ(rowsOf(*other), 1);
    EXPECT_EQ(begin(), 3u);  // the lock with the read, then alone, then the statement
    pg->commitTransaction();
}

TEST_F(PgConnectionTest, AProbeTravelsWithTheNextStatementAndTellsWhatHeldBeforeIt) {
    pg->run("INSERT INTO t VALUES (1, 'x')");
    const char* count = "SELECT count(*) FROM t";
    const std::vector<Value> next{Value(2), Value("y")};
    pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(9), Value("z")});  // prepared, limits set
    for (int round = 0; round < 2; ++round) {  // the probe parsed, then prepared already
        pg->probeWithNextStatement(count);
        auto before = pg->roundTrips();
        pg->run("DELETE FROM t WHERE id = $1", std::vector<Value>{Value(9)});
        EXPECT_EQ(pg->roundTrips() - before, 1u);
        EXPECT_EQ(pg->takeStatementProbe(), 2) << round;    // as before the statement ran
        EXPECT_EQ(pg->takeStatementProbe(), std::nullopt);  // asked once, told once
        pg->run("INSERT INTO t VALUES ($1, $2)", std::vector<Value>{Value(9), Value("z")});
    }
    // Asked and no statement sent: nothing told, nothing left for later.
    pg->probeWithNextStatement(count);
    EXPECT_EQ(pg->takeStatementProbe(), std::nullopt);
    auto before = pg->roundTrips();
    pg->run("INSERT INTO t VALUES ($1, $2)", next);
    EXPECT_EQ(pg->takeStatementProbe(), std::nullopt);
    // Another query, and a statement that fails: the probe still tells.
    pg->probeWithNextStatement("SELECT max(id) FROM t");
    EXPECT_TRUE(pgErrorOf([&] { pg->run("INSERT INTO t VALUES ($1, $2)", next); }));
    EXPECT_EQ(pg->takeStatementProbe(), 9);
    EXPECT_EQ(pg->roundTrips() - before, 2u);
    EXPECT_EQ(rowsOf(*pg), 3);
}

TEST_F(PgConnectionTest, ServerErrorsMapToTheEngineCodesWithoutTheValuesTyped) {
    struct Case {
        const char* sql;
        ErrorCode code;
        int native;
    } cases[] = {
        {"SELECT 1/0", ErrorCode::DivideByZero, 8134},
        {"SELECT 'secret-text'::int", ErrorCode::Conversion, 245},
        {"SELECT * FROM no_such_table", ErrorCode::NoSuchTable, 208},
        {"SELECT no_such_column FROM t", ErrorCode::NoSuchColumn, 207},
        {"SELEC 1", ErrorCode::Syntax, 102},
    };
    for (const auto& c : cases) {
        auto e = pgErrorOf([&] { pg->query(c.sql); });
        ASSERT_TRUE(e) << c.sql;
        EXPECT_EQ(e->code(), c.code) << c.sql;
        EXPECT_EQ(e->nativeError(), c.native) << c.sql;
        EXPECT_EQ(e->message().find("secret-text"), std::string::npos) << e->message();
    }
}

TEST_F(PgConnectionTest, DeadlocksAndSerializationFailuresAreConflictsToRunAgain) {
    pg->run("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    auto other = connect();

    // Serialization: a snapshot transaction updates a row changed since it began.
    pg->exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
    pg->query("SELECT count(*) FROM t");
    other->run("UPDATE t SET a = 'x' WHERE id = 1");
    auto serial = pgErrorOf([&] { pg->run("UPDATE t SET a = 'y' WHERE id = 1"); });
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->code(), ErrorCode::Conflict);
    EXPECT_EQ(serial->nativeError(), 3960);
    EXPECT_FALSE(pg->inTransaction()) << "undone at once, so that its locks go";

    // Deadlock: explicit transactions take turns (the write lock), so only a
    // transaction begun beside this layer can hold a row an explicit one
    // wants while waiting for one it holds. The server undoes the one that
    // looks first: the explicit one, as the other looks only after a minute.
    pg->beginTransaction();
    other->exec("SET deadlock_timeout = '60s'");
    other->exec("BEGIN");
    pg->run("UPDATE t SET a = 'p' WHERE id = 1");
    other->run("UPDATE t SET a = 'o' WHERE id = 2");
    // The other waits for the explicit one's row first, so that whenever the
    // explicit one comes for the other's row, its look a second later finds
    // the two waiting for each other.
    auto first = std::async(std::launch::async,
                            [&] { return pgErrorOf([&] { other->run("UPDATE t SET a = 'o' WHERE id = 1"); }); });
    EXPECT_TRUE(waitForALockWaiter());
    auto victim = pgErrorOf([&] { pg->run("UPDATE t SET a = 'p' WHERE id = 2"); });
    auto second = first.get();
    ASSERT_TRUE(victim);
    ASSERT_FALSE(second) << second->message();
    EXPECT_EQ(victim->code(), ErrorCode::Conflict);
    EXPECT_EQ(victim->nativeError(), 1205);
    // The victim's transaction is gone: it refuses work until its owner ends it.
    EXPECT_TRUE(pg->transactionLost());
    EXPECT_EQ(pgErrorOf([&] { pg->run("UPDATE t SET a = 'late' WHERE id = 1"); })->nativeError(), 3930);
    pg->rollbackTransaction();
    other->exec("COMMIT");
    EXPECT_EQ(pg->query("SELECT count(*) FROM t WHERE a = 'o'").at(0, 0).integer(), 2);
}

TEST_F(PgConnectionTest, WritersTakeTurnsSoThatAValueReadAndWrittenOverLosesNoChange) {
    pg->run("INSERT INTO t VALUES (1, '0')");
    // Each adds one to the value it read inside its writing unit. The first
    // writes once the other writer has come meanwhile: it waits for the
    // lock, or (were there no turns to take) has read and written already.
    auto addOne = [](PgConnection& c, const std::function<void()>& meanwhile) {
        auto unit = c.openUnit(DbConnection::UnitMode::Immediate);
        const int read = std::stoi(std::string(c.query("SELECT a FROM t WHERE id = 1").at(0, 0).text()));
        meanwhile();
        const std::string next = std::to_string(read + 1);
        c.run("UPDATE t SET a = $1 WHERE id = 1", std::vector<Value>{Value(next)});
        c.commitUnit(unit);
    };
    auto other = connect();
    std::promise<void> firstRead;
    std::atomic<bool> otherWrote = false;
    auto first = std::async(std::launch::async, [&] {
        addOne(*pg, [&] {
            firstRead.set_value();
            waitForALockWaiter([&] { return otherWrote.load(); });
        });
    });
    firstRead.get_future().wait();
    addOne(*other, [] {});
    otherWrote = true;
    first.get();
    EXPECT_EQ(pg->query("SELECT a FROM t WHERE id = 1").at(0, 0).text(), "2");

    // A reading unit takes no lock: it reads beside a writer (whose lock
    // went with its first statement).
    pg->beginTransaction();
    EXPECT_EQ(rowsOf(*pg), 1);
    auto reading = other->openUnit(DbConnection::UnitMode::Deferred);
    EXPECT_EQ(rowsOf(*other), 1);
    other->commitUnit(reading);
    // A writer that cannot have the lock in its busy time is Busy at its
    // first statement, which did not run; its transaction stays begun and
    // empty (the next statement waits again), and holds nothing.
    other->setBusyTimeout(100ms);
    other->beginTransaction();
    std::optional<DbError> busy;
    for (int attempt = 0; attempt < 2; ++attempt) {
        busy = pgErrorOf([&] { other->run("UPDATE t SET a = 'lost' WHERE id = 1"); });
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->code(), ErrorCode::Busy);
        EXPECT_EQ(busy->nativeError(), 1222);
        EXPECT_EQ(other->transactionLevel(), 1);
        EXPECT_FALSE(other->transactionLost());
    }
    const auto trips = other->roundTrips();
    other->rollbackTransaction();
    EXPECT_EQ(other->roundTrips(), trips);
    EXPECT_FALSE(other->inTransaction());
    EXPECT_EQ(pg->query("SELECT a FROM t WHERE id = 1").at(0, 0).text(), "2");
    busy = pgErrorOf([&] { other->openUnit(DbConnection::UnitMode::Immediate); });
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->code(), ErrorCode::Busy);
    EXPECT_FALSE(other->inTransaction());
    // The same after a command with a time limit as long as the busy time
    // (the statement timeout it left may end the wait first): still Busy.
    {
        Deadline limit(*other, 100ms);
        EXPECT_EQ(other->query("SELECT 1").at(0, 0).integer(), 1);
    }
    other->beginTransaction();
    busy = pgErrorOf([&] { other->run("UPDATE t SET a = 'lost' WHERE id = 1"); });
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->code(), ErrorCode::Busy) << busy->message();
    other->rollbackTransaction();
    EXPECT_FALSE(other->inTransaction());
    pg->commitTransaction();
    other->beginTransaction();
    other->commitTransaction();
}

TEST_F(PgConnectionTest, AFailureRightAfterTheLockBeginsTheTransactionAgainBehindAWriterThatCameMeanwhile) {
    pg->run("INSERT INTO t VALUES (1, 'a')");
    // The first statement, which takes the lock, fails once a flag is set:
    // until then it runs (no lock wait), so that another writer can come
    // and wait for the lock meanwhile.
    pg->exec(
        "DROP TABLE IF EXISTS f; CREATE TABLE f(x int); CREATE OR REPLACE FUNCTION wait_for_f() RETURNS boolean "
        "LANGUAGE plpgsql AS $$ BEGIN WHILE NOT EXISTS (SELECT 1 FROM f) LOOP PERFORM pg_sleep(0.01); END LOOP; "
        "RETURN true; END $$");
    auto other = connect(), watcher = connect();
    auto failingFirstStatement = [&] {
        watcher->exec("DELETE FROM f");
        pg->beginTransaction();
        auto failing = std::async(std::launch::async, [&] {
            return pgErrorOf([&] { pg->run("INSERT INTO t SELECT 1, 'again' WHERE wait_for_f()"); });
        });
        while (watcher->query("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted")
                   .at(0, 0)
                   .integer() == 0)
            std::this_thread::sleep_for(5ms);
        return failing;
    };
    // Undoing the failed first statement hands the lock to the other
    // writer, and the transaction goes on after it.
    auto failing = failingFirstStatement();
    auto between = std::async(std::launch::async, [&] {
        other->beginTransaction();
        other->run("INSERT INTO t VALUES (2, 'between')");
        other->commitTransaction();
    });
    EXPECT_TRUE(waitForALockWaiter());
    watcher->exec("INSERT INTO f VALUES (1)");
    auto failed = failing.get();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code(), ErrorCode::Constraint);
    EXPECT_NE(pg->writeLockNumber(), 0u);
    pg->run("INSERT INTO t VALUES (3, 'c')");
    EXPECT_EQ(rowsOf(*pg), 3);
    pg->commitTransaction();
    between.get();
    EXPECT_EQ(rowsOf(*other), 3);

    // When the other writer keeps the lock past the busy time, the
    // statement's own error is told and the transaction is lost.
    pg->setBusyTimeout(100ms);
    failing = failingFirstStatement();
    std::promise<void> done;
    auto holding = std::async(std::launch::async, [&] {
        other->beginTransaction();
        other->query("SELECT 1");
        done.get_future().wait();
        other->commitTransaction();
    });
    EXPECT_TRUE(waitForALockWaiter());
    watcher->exec("INSERT INTO f VALUES (1)");
    failed = failing.get();
    done.set_value();
    holding.get();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code(), ErrorCode::Constraint);
    EXPECT_TRUE(pg->transactionLost());
    auto refused = pgErrorOf([&] { pg->run("INSERT INTO t VALUES (4, 'd')"); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->nativeError(), 3930);
    pg->rollbackTransaction();
    EXPECT_EQ(rowsOf(*pg), 3);
}

TEST(PgConnectionLogin, APasswordNeverAppearsInErrorsOrDescriptions) {
    auto& server = testsupport::PgCluster::shared();
    auto p = server.parameters();
    p.password = "Wrong-Secret-4711";
    auto e = pgErrorOf([&] { PgConnection c(p); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message().find("Wrong-Secret-4711"), std::string::npos) << e->message();
    EXPECT_NE(e->message().find(server.user()), std::string::npos) << e->message();

    PgConnection good(server.parameters());
    EXPECT_EQ(good.describe().find(server.password()), std::string::npos);
    EXPECT_EQ(good.query("SELECT current_user").at(0, 0).text(), server.user());
}
