/*
 * Checks that time limits stop long-running SQL and leave the connection usable, including what
 * happens to a transaction that was open at the time. Each test gets a fresh database file with
 * one row, runs a query far too slow for its limit, and compares the error code. A second
 * connection to the same file holds the write lock or shows what was really committed. The cases
 * differ in whether a read, a write or a wait for a lock was cut short.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "sqldb/Database.h"
#include "sqldb/Deadline.h"
#include "sqldb/Statement.h"

using namespace sqldb;
using namespace std::chrono_literals;

namespace {

// Minutes of work for SQLite, unless something stops it.
constexpr const char* kSlowQuery =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000000000) SELECT count(*) FROM c";
constexpr const char* kSlowUpdate =
    "UPDATE t SET a = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000000000) "
    "SELECT count(*) FROM c)";

// Gives the code of a DbError, or nothing when the call succeeds, so an unexpected success shows
// up as a mismatch. Exceptions of other types pass through.
std::optional<ErrorCode> errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.code();
    }
    return std::nullopt;
}

std::int64_t rows(Database& db) { return db.execute("SELECT count(*) FROM t").firstResultSet()->at(0, 0).integer(); }

// The path depends on the process id alone, so tests in one process reuse it and rely on TearDown
// to clear it.
class DeadlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() / ("sqldb-deadline-" + std::to_string(::getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
        db = std::make_unique<Database>(path);
        db->exec("CREATE TABLE t(a INTEGER)");
        db->exec("INSERT INTO t VALUES (1)");
    }
    void TearDown() override {
        // The connection must close before its files go. Removing a file that is not there is no
        // error, so the WAL companions need no check.
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    std::string path;
    std::unique_ptr<Database> db;
};

TEST_F(DeadlineTest, SlowTextStopsAtTheLimitAndTheConnectionGoesOn) {
    // This limit applies to each executed text anew, whereas a Deadline object sets one end time
    // for whatever runs in its scope.
    db->setTimeLimit(100ms);
    EXPECT_EQ(errorOf([&] { db->execute(kSlowQuery); }), ErrorCode::Timeout);
    EXPECT_EQ(rows(*db), 1);  // a fresh text has its own time

    db->setTimeLimit(0ms);
    {
        Deadline limit(*db, 100ms);
        Deadline inner(*db, 0ms);  // no limit of its own: the outer one still holds
        EXPECT_EQ(errorOf([&] { Statement(*db, kSlowQuery).step(); }), ErrorCode::Timeout);
        // Once the time is up no statement starts, however short.
        EXPECT_EQ(errorOf([&] { Statement(*db, "SELECT 1").step(); }), ErrorCode::Timeout);
    }
    EXPECT_EQ(rows(*db), 1);
}

TEST_F(DeadlineTest, WaitForAnotherWriterEndsAtTheDeadline) {
    Database other(path);
    other.exec("BEGIN IMMEDIATE");
    // The other connection holds the write lock, and the busy timeout alone would wait ten
    // minutes. The deadline cuts the wait to 200 ms, and the error stays Busy, not Timeout, since
    // no statement was running long.
    db->setBusyTimeout(10min);
    {
        Deadline limit(*db, 200ms);
        EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO t VALUES (2)"); }), ErrorCode::Busy);
    }
    other.exec("ROLLBACK");
    db->execute("INSERT INTO t VALUES (2)");
    EXPECT_EQ(rows(*db), 2);
}

// SQLite undoes the whole transaction when a write in it is interrupted:
// nothing written before or after may then reach the file.
TEST_F(DeadlineTest, InterruptedWriteUndoesTheTransactionAndNothingCommitsPieceByPiece) {
    for (bool commitAtEnd : {false, true}) {
        db->beginTransaction();
        db->execute("INSERT INTO t VALUES (2)");
        {
            Deadline limit(*db, 100ms);
            EXPECT_EQ(errorOf([&] { db->execute(kSlowUpdate); }), ErrorCode::Timeout);
        }
        EXPECT_TRUE(db->transactionLost());
        // The level stays 1 although SQLite has no transaction left, so the caller still has to
        // end it. Until then writes are refused: SQLite would commit each on its own, and row 3
        // would survive a later rollback.
        EXPECT_EQ(db->transactionLevel(), 1);
        EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO t VALUES (3)"); }), ErrorCode::Transaction);
        EXPECT_EQ(rows(*db), 1);  // reads go on
        // Commit reports the loss and rollback does not, but both clear the state. The fresh
        // reader then finds just the row from SetUp.
        if (commitAtEnd) EXPECT_EQ(errorOf([&] { db->commitTransaction(); }), ErrorCode::Transaction);
        else db->rollbackTransaction();
        EXPECT_FALSE(db->transactionLost());
        EXPECT_EQ(db->transactionLevel(), 0);
        EXPECT_FALSE(db->inTransaction());
        Database reader(path);
        EXPECT_EQ(rows(reader), 1);
    }
    db->execute("INSERT INTO t VALUES (4)");
    EXPECT_EQ(rows(*db), 2);
}

TEST_F(DeadlineTest, InterruptedReadKeepsTheTransaction) {
    db->beginTransaction();
    db->execute("INSERT INTO t VALUES (2)");
    {
        Deadline limit(*db, 100ms);
        // Interrupting a read undoes nothing, so row 2 is still pending and the commit brings it
        // to the file, where a second connection counts two rows.
        EXPECT_EQ(errorOf([&] { db->execute(kSlowQuery); }), ErrorCode::Timeout);
    }
    EXPECT_FALSE(db->transactionLost());
    db->commitTransaction();
    Database reader(path);
    EXPECT_EQ(rows(reader), 2);
}

}  // namespace
