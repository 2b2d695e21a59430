#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/BulkWrites.h"
#include "host/WriteTransaction.h"
#include "sqldb/Database.h"

namespace {

std::string setting(ado::Connection& connection, const char* pragma) {
    return connection.databaseHandle()->query(std::string("PRAGMA ") + pragma).at(0, 0).toText();
}

// temp_store 2 is MEMORY; 1000 pages is SQLite's own log copy interval.
// A bulk connection's page cache: 16 MB, given in KiB as a negative size.
const char* const kBulkCache = "-16384";

TEST(BulkWrites, AConnectionOfItsOwnKeepsWorkFilesInMemoryAndCopiesTheLogAsAsked) {
    hosttest::Shop shop;
    // An ordinary connection is the control: were these its values too, the checks below would
    // prove nothing.
    auto plain = host::AccountSet::open(shop.props(16394));
    EXPECT_NE(setting(*plain, "temp_store"), "2");
    EXPECT_NE(setting(*plain, "cache_size"), kBulkCache);

    auto run = host::openForBulkWrites(shop.props(16394), 8000);
    EXPECT_EQ(setting(*run, "temp_store"), "2");
    EXPECT_EQ(setting(*run, "wal_autocheckpoint"), "8000");
    EXPECT_EQ(setting(*run, "cache_size"), kBulkCache);
    // Without an interval given, the log is copied at 1000 pages.
    auto import = host::openForBulkWrites(shop.props(16394));
    EXPECT_EQ(setting(*import, "temp_store"), "2");
    EXPECT_EQ(setting(*import, "wal_autocheckpoint"), "1000");
    EXPECT_EQ(setting(*import, "cache_size"), kBulkCache);
}

TEST(BulkWrites, AUnitsConnectionKeepsItsOwnSettings) {
    hosttest::Shop shop;
    host::WriteTransaction unit(host::AccountSet::open(shop.props(16394)));
    auto inUnit = host::openForBulkWrites(shop.props(16394), 8000);
    // Both must share one handle; otherwise the checks below would look at some other connection's
    // settings.
    ASSERT_EQ(inUnit->databaseHandle(), unit.connection()->databaseHandle());
    EXPECT_NE(setting(*inUnit, "temp_store"), "2");
    EXPECT_NE(setting(*inUnit, "cache_size"), kBulkCache);
    EXPECT_EQ(setting(*inUnit, "wal_autocheckpoint"), "1000");
}

}  // namespace
