#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "sqldb/Database.h"
#include "sqldb/Statement.h"

using namespace sqldb;

namespace {

std::string answerOf(StatementCache& cache, const std::string& sql, StatementCache::Place& place) {
    auto st = cache.acquire(sql, place);
    EXPECT_TRUE(st->step());
    return st->column(0).text();
}

}  // namespace

// A place finds its text's statement again without a look-up, and never
// another text's: not after its entry left the cache (dropped as the least
// recently used, or by a clear), nor in another cache.
TEST(StatementCache, APlaceFindsItsOwnTextsStatementOrLooksItUpAgain) {
    Database db(":memory:");
    StatementCache cache(db, 2);
    StatementCache::Place a, b, c, d;
    const std::string sqlA = "SELECT 'a'", sqlB = "SELECT 'b'", sqlC = "SELECT 'c'", sqlD = "SELECT 'd'";

    sqlite3_stmt* first = nullptr;
    {
        auto st = cache.acquire(sqlA, a);
        first = st->handle();
    }
    {
        auto st = cache.acquire(sqlA, a);
        EXPECT_EQ(st->handle(), first);  // the kept statement, not one made again
        // Asked again while leased (a nested run of the same text): a
        // statement of its own.
        auto nested = cache.acquire(sqlA, a);
        EXPECT_NE(nested->handle(), first);
        ASSERT_TRUE(nested->step());
        EXPECT_EQ(nested->column(0).text(), "a");
    }

    // A is the least recently used when C comes: it goes, and B's place with
    // it would be stale too; the nodes freed are reused by the entries made.
    EXPECT_EQ(answerOf(cache, sqlB, b), "b");
    EXPECT_EQ(answerOf(cache, sqlC, c), "c");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(answerOf(cache, sqlD, d), "d");
    EXPECT_EQ(answerOf(cache, sqlA, a), "a");
    EXPECT_EQ(answerOf(cache, sqlB, b), "b");
    EXPECT_EQ(answerOf(cache, sqlC, c), "c");
    EXPECT_EQ(cache.size(), 2u);

    // Using a place keeps its entry recent: D, then C, then D again, so
    // that E drops C, not D (a statement kept has run before; one prepared
    // again has not).
    EXPECT_EQ(answerOf(cache, sqlD, d), "d");
    EXPECT_EQ(answerOf(cache, sqlC, c), "c");
    EXPECT_EQ(answerOf(cache, sqlD, d), "d");
    StatementCache::Place e;
    EXPECT_EQ(answerOf(cache, "SELECT 'e'", e), "e");
    const auto runs = [&](const std::string& sql) {
        auto st = cache.acquire(sql);
        return sqlite3_stmt_status(st->handle(), SQLITE_STMTSTATUS_RUN, 0);
    };
    EXPECT_GT(runs(sqlD), 0);
    EXPECT_EQ(runs(sqlC), 0);

    cache.clear();
    EXPECT_EQ(answerOf(cache, sqlC, c), "c");
    EXPECT_EQ(answerOf(cache, sqlD, d), "d");

    // The same place in another cache is looked up there.
    StatementCache other(db, 2);
    EXPECT_EQ(answerOf(other, sqlA, d), "a");
    EXPECT_EQ(answerOf(cache, sqlD, d), "d");
}
