// The test server itself: the copies it makes ahead and the folder it keeps
// for the build's later clusters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"

namespace {

std::string count(testsupport::PgCluster& server, const std::string& database) {
    sqldb::PgConnection pg(server.parameters(database));
    return pg.query("SELECT count(*) FROM t").at(0, 0).toText();
}

TEST(PgCluster, EachCopyIsADatabaseOfItsOwnHoldingTheSourcesRows) {
    auto& server = testsupport::PgCluster::shared();
    const std::string source = server.createDatabase("source");
    {
        sqldb::PgConnection pg(server.parameters(source));
        pg.exec("CREATE TABLE t (a int)");
        pg.exec("INSERT INTO t VALUES (1)");
    }
    // The first two copies are made while asked, the next ones ahead of time.
    std::vector<std::string> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(server.copyDatabase("copy", source));
    EXPECT_EQ(std::set<std::string>(copies.begin(), copies.end()).size(), copies.size());
    for (const auto& copy : copies) {
        sqldb::PgConnection(server.parameters(copy)).exec("INSERT INTO t VALUES (2)");
        EXPECT_EQ(count(server, copy), "2") << copy;
    }
    EXPECT_EQ(count(server, source), "1");
}

TEST(PgCluster, AClusterStartedFromTheKeptFolderAnswersToItsOwnPasswordOnly) {
    auto& first = testsupport::PgCluster::shared();
    testsupport::PgCluster later;
    EXPECT_NO_THROW(sqldb::PgConnection(later.parameters()).exec("SELECT 1"));
    auto others = later.parameters();
    others.password = first.password();
    EXPECT_ANY_THROW(sqldb::PgConnection{others});
}

}  // namespace
