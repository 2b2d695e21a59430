// The account set, head office and account-control databases made on a
// PostgreSQL server hold what the database files hold: every table and view,
// the same starting rows; and a failed creation keeps nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/DatabaseCreator.h"
#include "schema/SchemaObjects.h"
#include "schema/Scripts.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace {

// Each call creates another database on the shared cluster, so tests do not meet each other's
// tables. The caller owns the connection.
std::unique_ptr<sqldb::PgConnection> newServerDatabase(const char* prefix) {
    auto& server = testsupport::PgCluster::shared();
    return std::make_unique<sqldb::PgConnection>(server.parameters(server.createDatabase(prefix)));
}

// Runs the text through the T-SQL engine, so one query serves both a server and a file database.
// Takes the first cell of the last result set, or a default Value when there is no row.
sqldb::Value scalar(sqldb::DbConnection& db, const std::string& tsql) {
    auto result = tsql::Engine::shared()->execute(db, tsql, {});
    const auto* rows = result.lastResultSet();
    return rows && rows->rowCount() ? rows->at(0, 0) : sqldb::Value();
}

// Pairs the two ways of making one kind of database with the scripts both are measured against.
// scripts is a reference, so the list must outlive the Kind.
struct Kind {
    const char* name;
    std::function<testsupport::TestDatabase()> file;
    std::function<void(sqldb::DbConnection&)> create;
    const std::vector<schema::Script>& scripts;
};

TEST(ServerDatabases, EachKindHoldsTheTablesViewsAndStartingRowsOfItsFile) {
    // createAccountSet can also be called with options; the lambda fixes the call that passes the
    // connection alone.
    const Kind kinds[] = {
        {"account set", [] { return testsupport::TestDatabase::accountSet(); },
         [](sqldb::DbConnection& db) { schema::createAccountSet(db); }, schema::accountSetScripts()},
        {"head office", [] { return testsupport::TestDatabase::headOffice(); },
         [](sqldb::DbConnection& db) { schema::createHeadOffice(db); }, schema::headOfficeScripts()},
        {"account control", [] { return testsupport::TestDatabase::accountControl(); },
         [](sqldb::DbConnection& db) { schema::createAccountControl(db); }, schema::accountControlScripts()},
    };
    for (const auto& kind : kinds) {
        // Adds the kind to each failure message, since the same assertions run for all three.
        SCOPED_TRACE(kind.name);
        auto file = kind.file();
        auto server = newServerDatabase("kind");
        kind.create(*server);
        // The objects are derived from the scripts themselves, so a table or view added to a
        // script is compared without a change here.
        auto objects = schema::objectsCreatedBy(kind.scripts);
        // With no objects the loop below would compare nothing and the test would pass.
        ASSERT_FALSE(objects.empty());
        for (const auto& object : objects) {
            // Only the numbers of rows are compared, not their contents.
            const std::string count = "select count(*) from " + object.name;
            EXPECT_EQ(scalar(*server, count).toInteger(), scalar(file.db(), count).toInteger()) << object.name;
        }
    }
}

TEST(ServerDatabases, TheOptionsAreApplied) {
    auto server = newServerDatabase("options");
    schema::AccountSetOptions options;
    options.startYear = 2024;
    options.startPeriod = 5;
    // The branch number is text and keeps its leading zero, "07", while the identifier is a number
    // and is read back as "7".
    options.branchNumber = "07";
    options.branchId = 7;
    schema::createAccountSet(*server, options);
    auto profile = [&](const char* key) {
        return scalar(*server,
                      std::string("select FValue from t_SystemProfile where FCategory = 'IC' and FKey = '") + key + "'")
            .toText();
    };
    EXPECT_EQ(profile("CurrentYear"), "2024");
    EXPECT_EQ(profile("CurrentPeriod"), "5");
    EXPECT_EQ(profile("g_branch_no"), "07");
    EXPECT_EQ(profile("g_branch_id"), "7");
}

// Opening an account set that has everything takes no write lock on a
// server either: another connection's writing transaction keeps it waiting
// for nothing.
TEST(ServerDatabases, ACurrentAccountSetIsBroughtUpToDateWithoutWaitingForAnotherWriter) {
    auto& server = testsupport::PgCluster::shared();
    // The name is kept because two connections must be opened to this same database.
    const std::string name = server.createDatabase("current");
    sqldb::PgConnection db(server.parameters(name));
    schema::createAccountSet(db);
    sqldb::PgConnection holder(server.parameters(name));
    // Taken only after creation has finished, since creating the account set has to write. It
    // stays open through the upgrade.
    sqldb::BatchUnit held(holder, sqldb::BatchUnit::Mode::Immediate);
    // With so short a limit, an upgrade that did need the held lock would soon fail and be caught
    // by EXPECT_NO_THROW, instead of holding up the test.
    db.setBusyTimeout(std::chrono::milliseconds(10));
    EXPECT_NO_THROW(schema::upgradeAccountSet(db));
    held.rollback();
}

TEST(ServerDatabases, AFailedCreationKeepsNothingAndNamesTheScript) {
    auto server = newServerDatabase("failed");
    // A table in the way of the last script's rows.
    const auto& scripts = schema::accountControlScripts();
    // The quotes matter: PostgreSQL folds unquoted names to lower case, which would make a table
    // of another name.
    server->exec("CREATE TABLE \"t_ad_SystemProfile\" (x bigint)");
    try {
        schema::createAccountControl(*server);
        // FAIL records the failure and returns from the test, so the table count below is checked
        // only after a creation that threw.
        FAIL() << "created over a table in the way";
    } catch (const sqldb::DbError& e) {
        EXPECT_NE(e.message().find(std::string(scripts.front().name)), std::string::npos) << e.message();
    }
    // Expects 1, not 0: undoing the creation must remove its own tables and leave the one made
    // beforehand. Asks PostgreSQL's catalogue directly, without the T-SQL engine.
    EXPECT_EQ(
        server->query("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'").at(0, 0).toInteger(), 1)
        << "only the table that was there";
}

}  // namespace
