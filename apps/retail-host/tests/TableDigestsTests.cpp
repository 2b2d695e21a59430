// The digests the walks compare to see that a road wrote nothing: every
// change of a cell or of the rows tells, the same rows in another order
// only where the order counts.
#include <gtest/gtest.h>

#include <string>

#include "TableDigests.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

// Row 2 holds a real NULL in b where row 3 holds the text 'NULL', and row 3's d is a blob of no
// bytes, not NULL: these pairs differ by the cell's type, which is hashed beside its content.
const char* const kRows =
    "create table t (a integer, b text, c real, d blob);"
    "insert into t values (1, 'one', 0.1, x'01'), (2, NULL, 2.5, NULL), (3, 'NULL', 1e300, x'');"
    "create table empty (a)";

TEST(TableDigests, EveryChangeOfARowTellsAndTheOrderOnlyWhereItCounts) {
    struct Case {
        const char* change;
        bool toldAsStored;
        bool toldIgnoringOrder;
    };
    // Setting d to '' swaps an empty blob for an empty text, so only the type tells. Deleting row
    // 1 and inserting it again gives it rowid 4, after rows 2 and 3: the same rows in another
    // stored order, seen by AsStored alone.
    const Case cases[] = {
        {"update t set a = 4 where a = 1", true, true},
        {"update t set b = 'NULL' where a = 2", true, true},
        {"update t set b = NULL where a = 3", true, true},
        {"update t set c = 0.10000000000000002 where a = 1", true, true},
        {"update t set d = x'02' where a = 1", true, true},
        {"update t set d = '' where a = 3", true, true},
        {"insert into t values (2, NULL, 2.5, NULL)", true, true},
        {"delete from t where a = 3", true, true},
        {"insert into empty values (NULL)", true, true},
        {"delete from t where a = 1; insert into t values (1, 'one', 0.1, x'01')", true, false},
        {"update t set b = b", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh database for each case keeps one change from adding to the next.
        testsupport::TemporaryDirectory dir("table-digests");
        const auto file = dir.path() / "d.db";
        sqldb::Database(file.string()).exec(kRows);
        const auto stored = hosttest::tableDigests(file, hosttest::RowOrder::AsStored);
        const auto anyOrder = hosttest::tableDigests(file, hosttest::RowOrder::Ignored, "f.");
        // The table without rows has an entry too, its digest being its row count, 0.
        ASSERT_EQ(stored.size(), 2u);
        ASSERT_TRUE(anyOrder.count("f.t"));
        sqldb::Database(file.string()).exec(c.change);
        // The maps are compared whole, so a change in either table counts.
        EXPECT_EQ(hosttest::tableDigests(file, hosttest::RowOrder::AsStored) != stored, c.toldAsStored);
        EXPECT_EQ(hosttest::tableDigests(file, hosttest::RowOrder::Ignored, "f.") != anyOrder, c.toldIgnoringOrder);
    }
}

}  // namespace
