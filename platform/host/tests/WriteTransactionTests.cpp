// A write transaction whose COMMIT fails: the database refuses it at the end
// (a deferred constraint, checked only then), and the save must leave
// nothing of its work and a connection that takes the next one.
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "sqldb/Database.h"

namespace {

int64_t countOf(ado::Connection& connection, const char* table) {
    return connection.execute(std::string("select count(*) from ") + table)->value(size_t{0}).toLong();
}

TEST(WriteTransaction, ACommitThatFailsIsRolledBackAndTheConnectionWritesOn) {
    hosttest::Shop shop;
    auto connection = host::AccountSet::open(shop.props(16394));
    // A child row without its parent is refused only when the transaction commits.
    connection->databaseHandle()->exec(
        "PRAGMA foreign_keys=ON;"
        "create table T_Probe (FID integer primary key);"
        "create table T_ProbeChild (FProbe integer references T_Probe (FID) deferrable initially deferred);");
    {
        host::WriteTransaction save(connection);
        ASSERT_TRUE(save.ownsTransaction());
        connection->execute("insert into T_Probe (FID) values (1)");
        connection->execute("insert into T_ProbeChild (FProbe) values (2)");
        EXPECT_THROW(save.commit(), std::exception);
    }
    EXPECT_EQ(connection->connection().transactionLevel(), 0);
    EXPECT_FALSE(connection->connection().inTransaction());
    EXPECT_EQ(countOf(*connection, "T_Probe"), 0);
    EXPECT_EQ(countOf(*connection, "T_ProbeChild"), 0);

    {
        host::WriteTransaction next(connection);
        EXPECT_TRUE(next.ownsTransaction()) << "the failed save's transaction is over";
        connection->execute("insert into T_Probe (FID) values (3)");
        next.commit();
    }
    auto other = host::AccountSet::open(shop.props(16394));
    ASSERT_NE(other->databaseHandle(), connection->databaseHandle());
    EXPECT_EQ(countOf(*other, "T_Probe"), 1) << "the next save is written for everyone";
    EXPECT_EQ(countOf(*other, "T_ProbeChild"), 0);
}

// A save that failed is rolled back from the handler that holds its
// failure in Err: a rollback that fails as well (the connection is gone)
// leaves that failure there for the handler to tell.
TEST(WriteTransaction, ARollbackThatFailsLeavesTheSavesFailureInErr) {
    hosttest::Shop shop;
    auto connection = host::AccountSet::open(shop.props(16394));
    host::WriteTransaction save(connection);
    ASSERT_TRUE(save.ownsTransaction());
    try {
        connection->execute("insert into T_Nowhere (FID) values (1)");
        FAIL() << "written";
    } catch (...) {
        automation::TrapError();
    }
    const automation::ErrorState failure = automation::Err().state();
    ASSERT_NE(failure.number, 0);
    connection->close();
    save.rollback();
    EXPECT_EQ(automation::Err().number(), failure.number);
    EXPECT_EQ(automation::Err().description(), failure.description);
    automation::Err().clear();
}

}  // namespace
