/*
 * Checks how connection strings lead to database files and how an open connection runs statements,
 * nests transactions and reports errors. The first groups work in a temporary folder of their own,
 * some with the data folder pointed at it, and cover the mapping of server and catalogue to a
 * path, opening, and provider properties. The later ones use the shared fixture with its open
 * connection and look at batches, affected counts and the error list. Several tests open a second
 * connection to the same file, because only that shows what has really been committed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AdoTestSupport.h"
#include "ado/DatabaseFile.h"
#include "automation/ErrorTrap.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

using namespace adotest;
using automation::Variant;

namespace {

// Points the data folder at a temporary folder for one test.
class DataFolderScope {
public:
    explicit DataFolderScope(const std::string& path) { ado::setDataDirectory(path); }
    ~DataFolderScope() { ado::setDataDirectory(""); }
};

// The folders are made first, since SQLite creates a missing file but not the directories above
// it. The one row holds the file's own name, which lets a test tell which database it has reached.
void createDatabase(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    auto cn = std::make_shared<ado::Connection>();
    cn->open("Provider=SQLite;Data Source=" + file);
    cn->execute("create table t_Marker (FName text)");
    cn->execute("insert into t_Marker values ('" + std::filesystem::path(file).filename().string() + "')");
    cn->close();
}

}  // namespace

// Names for the local machine map straight into the data folder, while other servers and named
// instances get a subfolder. File and folder names come out in lower case. A tcp: prefix and a
// port after a comma are dropped, and a backslash becomes an underscore, so "tcp:HQ\SHOP" ends as
// hq_shop.
TEST(DataFolder, MapsServerAndCatalogueToFiles) {
    TempDir dir;
    DataFolderScope scope(dir.path());
    struct Case {
        const char* server;
        const char* catalog;
        std::string expected;
    } cases[] = {
        {".", "AIS2008", dir.path() + "/ais2008.db"},
        {"(local)", "AcctCtl", dir.path() + "/acctctl.db"},
        {"localhost,1433", "AcctCtl", dir.path() + "/acctctl.db"},
        {"127.0.0.1", "Shop", dir.path() + "/shop.db"},
        {"HQ-Server", "AIS2008", dir.path() + "/hq-server/ais2008.db"},
        {"tcp:HQ\\SHOP", "Cards", dir.path() + "/hq_shop/cards.db"},
        {".\\SQLEXPRESS", "Cards", dir.path() + "/local_sqlexpress/cards.db"},
        {"10.0.0.5", "../../etc/passwd", dir.path() + "/10.0.0.5/_.._.._etc_passwd.db"},
        {"..", "x", dir.path() + "/_../x.db"},
    };
    // In the last two cases slashes turn into underscores and a leading dot gets an underscore
    // before it: "../../etc/passwd" becomes "_.._.._etc_passwd", one file name with no step
    // upwards.
    for (const auto& c : cases)
        EXPECT_EQ(ado::catalogFile(c.server, c.catalog), c.expected) << c.server << " " << c.catalog;
}

// RETAIL_DATA_DIR is taken as the folder itself, whereas XDG_DATA_HOME is a base to which
// retail-member/data is added. The first is unset before the second is tried.
TEST(DataFolder, EnvironmentSettingAppliesWithoutOverride) {
    TempDir dir;
    setenv("RETAIL_DATA_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(ado::dataDirectory(), dir.path());
    unsetenv("RETAIL_DATA_DIR");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv.
    const std::string dataBefore = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(ado::dataDirectory(), "/xdg/retail-member/data");
    setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
}

// Both servers have a catalogue of the same name, so the data source decides which file is opened.
TEST(ConnectionOpen, SqlOledbStringOpensTheCataloguesFileAndHidesThePassword) {
    TempDir dir;
    DataFolderScope scope(dir.path());
    createDatabase(ado::catalogFile(".", "AIS2008"));
    createDatabase(ado::catalogFile("HQ", "AIS2008"));

    auto local = std::make_shared<ado::Connection>();
    local->open("Provider=SQLOLEDB.1;User ID=sa;Password=s3cret;Initial Catalog=ais2008;Data Source=.");
    EXPECT_EQ(local->state(), ado::adStateOpen);
    EXPECT_EQ(local->execute("select FName from t_Marker")->value(0).toString(), "ais2008.db");
    // The password must be gone from the string that is read back, while the other parts stay
    // readable.
    EXPECT_EQ(local->connectionString().find("s3cret"), std::string::npos);
    EXPECT_NE(local->connectionString().find("Initial Catalog=ais2008"), std::string::npos);
    EXPECT_EQ(local->defaultDatabase(), "ais2008");

    auto remote = std::make_shared<ado::Connection>();
    remote->setConnectionString(
        "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=s3cret;"
        "Initial Catalog=AIS2008;Data Source=HQ");
    remote->open();
    // The marker row shows that the existing file was opened, since a newly created one would have
    // no such table.
    EXPECT_EQ(remote->execute("select count(*) from t_Marker")->value(0).toLong(), 1);
    remote->close();
    EXPECT_EQ(remote->state(), ado::adStateClosed);
}

// The file a connection string opens, named without opening it, is the path
// the open connection reports: callers find a running unit's connection by it.
TEST(ConnectionOpen, TheDatabaseFileIsKnownBeforeOpeningAndMatchesTheOpenPath) {
    TempDir dir;
    DataFolderScope scope(dir.path());
    createDatabase(ado::catalogFile(".", "AIS2008"));
    const std::string sqlServer = "Provider=SQLOLEDB.1;User ID=sa;Initial Catalog=AIS2008;Data Source=.";
    const std::string file = dir.path() + "/shop.db";
    // The SQLite file does not exist yet, but opening creates it, so its path can be compared as
    // well.
    for (const std::string& text : {sqlServer, "Provider=SQLite;Data Source=" + file}) {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(text);
        EXPECT_EQ(ado::databaseFileOf(text), cn->database().path()) << text;
    }
    // These strings give no file: one asks for a read mode, one has another provider, one lacks a
    // catalogue and one names no provider. The result is then empty instead of a guess.
    for (const std::string& text : {sqlServer + ";Mode=Read", std::string("Provider=MSDASQL;DSN=x"),
                                    std::string("Provider=SQLOLEDB.1;Data Source=."), std::string("Data Source=x.db")})
        EXPECT_FALSE(ado::databaseFileOf(text)) << text;
}

// With this provider a missing catalogue is an error and must not create a file, unlike the SQLite
// provider. The error text names the catalogue, but neither it nor what() may contain the
// password. The connection stays closed and keeps one entry in its error list.
TEST(ConnectionOpen, UnknownCatalogueFailsWithoutThePasswordInAnyText) {
    TempDir dir;
    DataFolderScope scope(dir.path());
    auto cn = std::make_shared<ado::Connection>();
    auto e = captured([&] {
        cn->open("Provider=SQLOLEDB.1;User ID=boss;Password=TopSecret9;Initial Catalog=Nowhere;Data Source=HQ");
    });
    EXPECT_EQ(e.number(), ado::err::Generic);
    EXPECT_EQ(e.source(), ado::kProviderSource);
    EXPECT_NE(e.description().find("Nowhere"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("TopSecret9"), std::string::npos);
    EXPECT_EQ(e.description().find("TopSecret9"), std::string::npos);
    ASSERT_EQ(cn->errors()->count(), 1);
    EXPECT_EQ(cn->errors()->item(Variant(0))->nativeError(), 4060);
    EXPECT_EQ(cn->state(), ado::adStateClosed);
    EXPECT_FALSE(std::filesystem::exists(ado::catalogFile("HQ", "Nowhere")));
}

TEST(ConnectionOpen, SqliteProviderCreatesTheFileAndUnknownProvidersAreRefused) {
    TempDir dir;
    auto cn = std::make_shared<ado::Connection>();
    cn->open("Provider=SQLite;Data Source=" + dir.file("new.db"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.db")));
    // Opening a connection that is already open is refused; it has to be closed first.
    EXPECT_EQ(errorOf([&] { cn->open(); }), ado::err::ObjectOpen);

    auto other = std::make_shared<ado::Connection>();
    EXPECT_EQ(errorOf([&] { other->open("Provider=MSDAORA;Data Source=x"); }), ado::err::ProviderNotFound);
    // A Jet string naming a file that was not created gets the general error, not the one for an
    // unknown provider.
    EXPECT_EQ(errorOf([&] { other->open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.file("no.mdb")); }),
              ado::err::Generic);
}

// Properties are found by name without regard to case, as "dbms version" shows, and an unknown
// name raises an error instead of giving an empty value.
TEST(ConnectionOpen, AnswersTheProviderFacts) {
    TempDir dir;
    auto cn = std::make_shared<ado::Connection>();
    cn->open("Provider=SQLite;Data Source=" + dir.file("facts.db"));
    auto props = cn->properties();
    EXPECT_EQ(props->item(Variant("DBMS Name"))->value().toString(), "SQLite");
    EXPECT_FALSE(props->item(Variant("dbms version"))->value().toString().empty());
    EXPECT_EQ(props->item(Variant("Multiple Results"))->value().toLong(), 1);
    EXPECT_EQ(props->item(Variant("Like Escape Clause"))->value().toString(), "Y");
    EXPECT_TRUE(props->item(Variant("Integrity Enhancement Facility"))->value().toBool());
    for (const char* name : {"Numeric Functions", "String Functions", "System Functions", "Time/Date Functions"})
        EXPECT_NE(props->item(Variant(name))->value().toLong(), 0) << name;
    EXPECT_EQ(errorOf([&] { props->item(Variant("No Such Fact")); }), ado::err::ItemNotFound);
}

class ConnectionTest : public DatabaseTest {};

TEST_F(ConnectionTest, ExecuteReportsRowsAffectedAndReturnsTheFirstResultWithRows) {
    exec("create table t (id int primary key, name varchar(20) collate TEXTCI)");
    int64_t n = 0;
    auto none = cn->execute(
        "insert into t (id, name) values (1, 'a'); insert into t (id, name) values (2, 'b');"
        "insert into t (id, name) values (3, 'c'); update t set name = 'z' where id > 1",
        &n);
    // The count is the sum over the batch: three inserts of one row each, plus an update that hits
    // ids 2 and 3, make 5.
    EXPECT_EQ(n, 5);
    ASSERT_TRUE(none);
    // A batch without rows still returns an object, but a closed one, and reading from it raises
    // an error.
    EXPECT_EQ(none->state(), ado::adStateClosed);
    EXPECT_EQ(errorOf([&] { none->eof(); }), ado::err::ObjectClosed);

    // The delete contributes the count and the select the rows. Ids 2 and 3 remain, both renamed
    // to 'z' by the batch before.
    auto rs = cn->execute("delete from t where id = 1; select name from t order by id", &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rs->state(), ado::adStateOpen);
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(0).toString(), "z");

    cn->execute("select * from t", &n);
    // -1 means that no count applies, which differs from a statement that changed 0 rows.
    EXPECT_EQ(n, -1);
    // With adExecuteNoRecords there is no recordset at all, not even a closed one, so callers must
    // not use the result.
    EXPECT_EQ(cn->execute("delete from t", &n, ado::adCmdText | ado::adExecuteNoRecords), nullptr);
    EXPECT_EQ(n, 2);
    // Text compares as the account sets expect: case and trailing blanks aside.
    exec("insert into t (id, name) values (4, 'Abc')");
    EXPECT_EQ(query("select count(*) from t where name = 'aBC  '")->value(0).toLong(), 1);
}

// The name contains a space and is passed without brackets, so adCmdTable must quote it when it
// builds the select.
TEST_F(ConnectionTest, ExecuteByTableName) {
    exec("create table [Odd Name] (a int)");
    exec("insert into [Odd Name] values (7)");
    auto rs = cn->execute("Odd Name", nullptr, ado::adCmdTable);
    EXPECT_EQ(rs->value("a").toLong(), 7);
}

// beginTrans returns the nesting level, and only the commit of the outermost level makes changes
// visible to others. The rollback after the inner commit therefore also discards the row that
// commit covered, and the table stays at one row. With no level left, a further commit is an
// error.
TEST_F(ConnectionTest, CommitAndRollbackAreSeenFromASecondConnection) {
    exec("create table t (a int)");
    auto other = connect();
    EXPECT_EQ(cn->beginTrans(), 1);
    exec("insert into t values (1)");
    EXPECT_EQ(other->execute("select count(*) from t")->value(0).toLong(), 0);
    cn->commitTrans();
    EXPECT_EQ(other->execute("select count(*) from t")->value(0).toLong(), 1);

    cn->beginTrans();
    EXPECT_EQ(cn->beginTrans(), 2);
    exec("insert into t values (2)");
    cn->commitTrans();  // inner level: nothing is committed yet
    EXPECT_EQ(other->execute("select count(*) from t")->value(0).toLong(), 1);
    cn->rollbackTrans();
    EXPECT_EQ(count("t"), 1);
    EXPECT_EQ(other->execute("select count(*) from t")->value(0).toLong(), 1);

    EXPECT_EQ(errorOf([&] { cn->commitTrans(); }), ado::err::NoTransaction);
}

TEST_F(ConnectionTest, DatabaseErrorsCarryAStableNumberPerKindAndFillErrors) {
    exec("create table t (id int primary key, name text not null)");
    exec("insert into t values (1, 'a')");

    auto constraint = captured([&] { exec("insert into t values (1, 'b')"); });
    EXPECT_EQ(constraint.number(), ado::err::IntegrityViolation);
    EXPECT_EQ(constraint.source(), ado::kProviderSource);
    EXPECT_NE(constraint.description().find("UNIQUE"), std::string::npos);
    // The list holds the errors of the latest statement only. Each failure below replaces the
    // entry at index 0, and the successful insert at the end empties the list.
    ASSERT_EQ(cn->errors()->count(), 1);
    auto e = cn->errors()->item(Variant(0));
    EXPECT_EQ(e->number(), ado::err::IntegrityViolation);
    EXPECT_EQ(e->sqlState(), "23000");
    EXPECT_NE(e->nativeError(), 0);

    auto missing = captured([&] { exec("select * from t_Nowhere"); });
    EXPECT_EQ(missing.number(), ado::err::NoSuchTable);
    EXPECT_NE(missing.description().find("t_Nowhere"), std::string::npos);
    EXPECT_EQ(cn->errors()->item(Variant(0))->sqlState(), "42S02");

    EXPECT_EQ(errorOf([&] { exec("selec 1"); }), ado::err::CommandError);

    // A writer that holds the file longer than the command may wait.
    auto other = connect();
    // The uncommitted insert holds SQLite's write lock. With a limit of 1 second the insert on cn
    // gives up as a timeout, and once the other side rolls back the same insert succeeds.
    other->beginTrans();
    other->execute("insert into t values (2, 'b')");
    cn->setCommandTimeout(1);
    auto busy = captured([&] { exec("insert into t values (3, 'c')"); });
    EXPECT_EQ(busy.number(), ado::err::Timeout);
    EXPECT_EQ(cn->errors()->item(Variant(0))->sqlState(), "HYT00");
    other->rollbackTrans();
    exec("insert into t values (3, 'c')");
    EXPECT_EQ(cn->errors()->count(), 0);
}

// A database error that reaches a handler without passing a connection (a
// component's own use of the database layer) gets the number ADO gives its kind.
TEST(DatabaseErrorTrap, AnUnconvertedDatabaseErrorKeepsItsKindsNumber) {
    const std::pair<sqldb::ErrorCode, int32_t> cases[] = {
        {sqldb::ErrorCode::Constraint, ado::err::IntegrityViolation},
        {sqldb::ErrorCode::NoSuchTable, ado::err::NoSuchTable},
        {sqldb::ErrorCode::Other, ado::err::Generic},
    };
    for (const auto& [code, number] : cases) {
        automation::ErrorState state;
        try {
            throw sqldb::DbError(code, "the database said so");
        } catch (...) {
            // TrapError is given only a component name, so it must be called inside the handler,
            // where the exception is still current. The source it reports is the provider's and
            // not the name passed in.
            state = automation::TrapError("Component");
        }
        EXPECT_EQ(state.number, number) << sqldb::errorCodeName(code);
        EXPECT_EQ(state.source, ado::kProviderSource);
        EXPECT_EQ(state.description, "the database said so");
    }
}

TEST_F(ConnectionTest, NextRecordsetWalksTheResultsOfABatch) {
    exec("create table t (a int)");
    auto rs = cn->execute("select 1 as one; insert into t values (5); select a from t; select 'x' as x");
    EXPECT_EQ(rs->value("one").toLong(), 1);
    int64_t affected = 0;
    // The insert between the two selects gives no recordset of its own. It is stepped over, and
    // its count of 1 is reported with the next result that has rows.
    auto second = rs->nextRecordset(&affected);
    ASSERT_TRUE(second);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(second->value("a").toLong(), 5);
    auto third = second->nextRecordset();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->value(0).toString(), "x");
    // A null pointer marks the end of the batch, so a loop over the results must test for it.
    EXPECT_EQ(third->nextRecordset(), nullptr);
}

// The rows must stay reachable after the connection closes, including by moving to the last one.
// Running a new statement on that connection fails.
TEST_F(ConnectionTest, ClosingLeavesRecordsetsReadable) {
    exec("create table t (a int)");
    exec("insert into t values (1); insert into t values (2)");
    auto rs = query("select a from t order by a");
    cn->close();
    EXPECT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    EXPECT_EQ(rs->value(0).toLong(), 2);
    EXPECT_EQ(errorOf([&] { cn->execute("select 1"); }), ado::err::InvalidConnection);
}

TEST_F(ConnectionTest, RecordsetsAndCommandsOpenTheirOwnConnectionFromAString) {
    exec("create table t_DataTypeInfo (FDataType int, FTypeName varchar(30))");
    exec("insert into t_DataTypeInfo values (202, 'nvarchar')");
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    // A connection string in place of a connection object makes the recordset open its own. It
    // reaches the same file, yet must not be the fixture's connection.
    rs->open(Variant("select * from t_DataTypeInfo"), Variant("Provider=SQLite;Data Source=" + path));
    EXPECT_EQ(rs->value("FTypeName").toString(), "nvarchar");
    ASSERT_TRUE(rs->connection());
    EXPECT_NE(rs->connection(), cn);

    auto cmd = std::make_shared<ado::Command>();
    // The string read back from an open connection must be complete enough to open the same file
    // again.
    cmd->setActiveConnection(Variant(cn->connectionString()));
    cmd->setCommandText("select count(*) from t_DataTypeInfo where FDataType = ?");
    cmd->parameters()->add(cmd->createParameter(std::string("t"), ado::adInteger, ado::adParamInput, 0, Variant(202)));
    EXPECT_EQ(cmd->execute()->value(0).toLong(), 1);
}
