/*
 * Sends log rows through the automation log objects and checks what lands in t_HostLog, and over
 * which connection. The login-properties string given with a row names the user and the account
 * set. A unit of work published as the writer takes the row into its own transaction; outside a
 * unit, an idle connection published on the calling thread may carry it. Rows are read back
 * through SQL, so a row that was not committed, or went to another file, shows up as a wrong
 * count.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/IdleConnections.h"
#include "host/WriterConnections.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "system/ComputerName.h"
#include "system/LocalAddress.h"

using hosttest::Shop;

TEST(HostLogs, RowsCarryUserComputerNameAndAddress) {
    Shop shop;
    auto log = automation::CreateObject("QelBasqBase.LogServer");
    EXPECT_TRUE(log->call("WriteLog", shop.props(20), "MCM0001", 5, "充值 100 元", "POS-01", "10.0.0.7").toBool());
    auto row = shop.run(
        "select FSource, FUserID, FFunctionID, FType, FDescription, FMachineName, FIPAddress "
        "from t_HostLog");
    auto* rows = row.lastResultSet();
    ASSERT_EQ(rows->rowCount(), 1u);
    // FSource is 0 for rows of LogServer; the next test finds TransLog's rows under 1.
    EXPECT_EQ(rows->at(0, 0).toInteger(), 0);
    EXPECT_EQ(rows->at(0, 1).toInteger(), 20);
    EXPECT_EQ(rows->at(0, 2).toText(), "MCM0001");
    EXPECT_EQ(rows->at(0, 3).toInteger(), 5);
    EXPECT_EQ(rows->at(0, 4).toText(), "充值 100 元");
    EXPECT_EQ(rows->at(0, 5).toText(), "POS-01");
    EXPECT_EQ(rows->at(0, 6).toText(), "10.0.0.7");
}

TEST(HostLogs, MissingMachineFactsComeFromTheLoginThenFromTheSystem) {
    Shop shop;
    host::LoginProperties withFacts = host::LoginProperties::parse(shop.props(20));
    withFacts.set("MachineName", "COUNTER-2");
    withFacts.set("IP", "192.168.9.9");
    automation::CreateObject("QelBasqBase.LogServer")
        ->call("WriteLog", withFacts.toString(), "MCM0002", 5, "x", "", "");
    // TransLog takes the login string last and has no arguments for machine or address. This login
    // was given neither, so the system's own name and address are expected.
    automation::CreateObject("QelMSystem.TransLog")->call("WriteLog", "SYS009", 3, "", shop.props(21));

    EXPECT_EQ(shop.scalar("select FMachineName + '|' + FIPAddress from t_HostLog where FSource = 0"),
              "COUNTER-2|192.168.9.9");
    EXPECT_EQ(shop.scalar("select FMachineName + '|' + FIPAddress + '|' + cast(FUserID as varchar(10)) "
                          "from t_HostLog where FSource = 1"),
              sys::computerName() + "|" + sys::localIPv4Address() + "|21");
}

TEST(HostLogs, NeverWriteTheLoginPropertiesAndCutLongTexts) {
    Shop shop;
    std::string props = shop.props(20);
    // 1500 characters go in and 1000 are stored: a long text is cut, not refused.
    automation::CreateObject("QelBasqBase.LogServer")
        ->call("WriteLog", props, "MCM0001", 5, std::string(1500, 'x'), "", "");
    EXPECT_EQ(shop.scalar("select count(*) from t_HostLog where FDescription like '%ConnectString%' "
                          "or FDescription like '%Data Source%'"),
              "0");
    EXPECT_EQ(shop.scalar("select len(FDescription) from t_HostLog"), "1000");
}

// The log service keeps its connection between rows: it must still follow a
// unit of work that began since, and a file replaced at the same path.
TEST(HostLogs, AKeptConnectionYieldsToAUnitAndToAReplacedFile) {
    Shop shop;
    const std::string props = shop.props(20);
    auto log = automation::CreateObject("QelBasqBase.LogServer");
    // This first row makes the service open the connection it keeps. Without it the steps below
    // would meet a fresh connection and prove nothing about a kept one.
    log->call("WriteLog", props, "MCM0001", 5, "first", "PC", "1.1.1.1");

    auto unit = std::make_shared<ado::Connection>();
    unit->open(shop.connectString());
    unit->beginTrans();
    host::WriterConnections::publish(unit);
    log->call("WriteLog", props, "MCM0001", 5, "inside", "PC", "1.1.1.1");
    // Withdrawn before the rollback, so that no other writer can pick up a connection whose unit
    // is ending.
    host::WriterConnections::withdraw(unit);
    unit->rollbackTrans();
    unit->close();
    EXPECT_EQ(shop.scalar("select count(*) from t_HostLog"), "1") << "the second row went with the unit";

    // The account set restored from another copy: same path, new file.
    Shop other;
    const std::filesystem::path path = shop.fixture().shop().path();
    // The -wal and -shm files belong to the old database; left in place, SQLite could take them
    // for the new file's. VACUUM INTO also refuses a target that exists and is not empty.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    // The copy comes from a shop where nothing was logged, so the one row expected below can only
    // be the one written after the exchange.
    sqldb::Database(other.fixture().shop().path().string()).exec("VACUUM INTO '" + path.string() + "'");
    log->call("WriteLog", props, "MCM0001", 5, "restored", "PC", "1.1.1.1");
    sqldb::Database restored(path.string());
    restored.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
    auto rows = restored.execute("select FDescription from t_HostLog");
    ASSERT_EQ(rows.lastResultSet()->rowCount(), 1u) << "the row reached the file the path names now";
    EXPECT_EQ(rows.lastResultSet()->at(0, 0).toText(), "restored");
}

// A middle tier's connection kept open on the account set takes the log rows
// written on its thread outside any unit, each committed at once; a
// connection closed meanwhile, read-only, busy with a transaction or
// published on another thread is passed over, and the row still lands.
// Two shops whose logins read alike (the same catalogue, server and user,
// each shop in a data folder of its own): each one's rows go to its own
// account set, whichever logged last.
TEST(HostLogs, TwoShopsWhoseLoginsReadAlikeEachLogIntoTheirOwnAccountSet) {
    hosttest::registerOnce();
    auto log = automation::CreateObject("QelBasqBase.LogServer");
    auto first = testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, hosttest::kUsers);
    const std::string props = first.loginProperties(20, "clerk");
    log->call("WriteLog", props, "MCM0001", 5, "first", "PC", "1.1.1.1");
    // Made after the first row was logged: a connection remembered by the login string alone would
    // still lead to the first shop.
    auto second = testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, hosttest::kUsers);
    ASSERT_EQ(second.loginProperties(20, "clerk"), props);
    log->call("WriteLog", props, "MCM0001", 5, "second", "PC", "1.1.1.1");
    // Joins the texts of one shop's log, so a row gone astray shows as "first;second;" in one shop
    // and an empty text in the other.
    auto rows = [](testsupport::ShopFixture& shop) {
        auto read = shop.shop().run("select FDescription from t_HostLog order by FDescription");
        std::string texts;
        for (size_t r = 0; r < read.lastResultSet()->rowCount(); ++r)
            texts += read.lastResultSet()->at(r, 0).toText() + ";";
        return texts;
    };
    EXPECT_EQ(rows(first), "first;");
    EXPECT_EQ(rows(second), "second;");
}

TEST(HostLogs, RowsGoThroughTheIdleConnectionOfThisThread) {
    Shop shop;
    const std::string props = shop.props(20);
    auto log = automation::CreateObject("QelBasqBase.LogServer");
    auto tier = std::make_shared<ado::Connection>();
    tier->open(shop.connectString());
    host::IdleConnections::publish(tier);
    // Counts the rows changed through this one handle. A count on the table would show that the
    // row arrived, but not which connection wrote it.
    auto changesOnTier = [&] { return sqlite3_total_changes64(tier->database().handle()); };

    const auto before = changesOnTier();
    log->call("WriteLog", props, "MCM0001", 5, "idle", "PC", "1.1.1.1");
    EXPECT_EQ(changesOnTier(), before + 1) << "the row went through the tier's connection";
    EXPECT_FALSE(tier->database().inTransaction());
    EXPECT_EQ(shop.scalar("select count(*) from t_HostLog where FDescription = 'idle'"), "1") << "committed";

    const std::string file = tier->database().path();
    // Starts out as the tier's connection, so the null below must come from the search made in the
    // thread.
    std::shared_ptr<ado::Connection> foundElsewhere = tier;
    std::thread([&] { foundElsewhere = host::IdleConnections::find(file); }).join();
    EXPECT_EQ(foundElsewhere, nullptr) << "another thread";

    // A row written now would be undone with this transaction, so the search must pass the
    // connection over.
    tier->beginTrans();
    EXPECT_EQ(host::IdleConnections::find(file), nullptr) << "a transaction is open on it";
    tier->rollbackTrans();

    auto readOnly = std::make_shared<ado::Connection>();
    readOnly->open(shop.connectString() + ";Mode=Read");
    host::IdleConnections::publish(readOnly);
    // From here neither published connection can take a row: one is closed, the other read-only.
    // The service has to use one of its own, and the total becomes 2, "idle" and "after".
    tier->close();
    EXPECT_EQ(host::IdleConnections::find(file), nullptr) << "closed, or read-only";
    log->call("WriteLog", props, "MCM0001", 5, "after", "PC", "1.1.1.1");
    EXPECT_EQ(shop.scalar("select count(*) from t_HostLog"), "2");
    host::IdleConnections::withdraw(readOnly);
}
