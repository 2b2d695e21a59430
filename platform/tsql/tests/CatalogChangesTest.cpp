// The engine keeps each table's columns per connection; a table another
// connection alters must still be read with its new columns, whether the
// text runs on its own or inside a write transaction of this connection
// (where the engine looks at the schema only once per transaction).

#include <gtest/gtest.h>

#include "Fixture.h"

namespace {

using fixture::query;
using fixture::render;
using fixture::run;

TEST(CatalogChanges, AColumnAnotherConnectionAddsIsSeenInAndOutOfWriteTransactions) {
    auto set = fixture::accountSet();
    sqldb::Database& first = set.db();
    sqldb::Database second(set.path().string());
    run(first, "create table T_Probe (a int) insert into T_Probe values (1)");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "1");

    // Outside a transaction.
    run(second, "alter table T_Probe add b int null");
    run(second, "update T_Probe set b = 2");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "1|2");

    // A write transaction that looked at the schema and committed, then a
    // change by the other connection, then the next write transaction.
    first.beginTransaction();
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "1|2");
    run(first, "update T_Probe set a = 3");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "3|2");
    first.commitTransaction();
    run(second, "alter table T_Probe add c int null");
    run(second, "update T_Probe set c = 4");
    first.beginTransaction();
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "3|2|4");
    first.rollbackTransaction();

    // The same after a write transaction that was rolled back.
    run(second, "alter table T_Probe add d int null");
    run(second, "update T_Probe set d = 5");
    first.beginTransaction();
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "3|2|4|5");
    // A change this connection makes itself inside its transaction.
    run(first, "alter table T_Probe add e int null");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "3|2|4|5|NULL");
    first.commitTransaction();
}

// Texts of session settings alone read no table and run without a look at
// the schema; the query after them still sees the other connection's change.
TEST(CatalogChanges, SettingsAloneDoNotHideAChangeFromTheNextQuery) {
    auto set = fixture::accountSet();
    sqldb::Database& first = set.db();
    sqldb::Database second(set.path().string());
    run(first, "create table T_Probe (a int) insert into T_Probe values (1)");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "1");
    run(second, "alter table T_Probe add b int null");
    run(first, "SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
    run(first, "SET NOCOUNT OFF\r\nDBCC TRACEOFF");
    EXPECT_EQ(render(query(first, "select * from T_Probe")), "1|NULL");
}

}  // namespace
