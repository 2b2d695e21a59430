/*
 * Exercises how a connection string becomes the parameters of a PostgreSQL server, from plain
 * parsing up to a real login. serverParametersOf returns nothing for a string that means a file
 * and throws when a server string cannot be read. A SQLOLEDB string counts as a server only when
 * the settings mark its data source, so those tests set up temporary settings before they write to
 * the store. The error tests also check that the message does not contain the password.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ado/Connection.h"
#include "ado/DatabaseFile.h"
#include "ado/ServerConnectionString.h"
#include "automation/Error.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/PgCluster.h"

namespace {

// The last part of the key is the Data Source name used in the SQLOLEDB strings below. The two
// must match for the settings to apply.
constexpr const char* kServerKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Database\\Servers\\HQ";

}  // namespace

TEST(ServerConnectionString, ReadsThePostgresProviderAsLibpqTakesIt) {
    // The parts expected from each text, with an empty string where the text names none. Between
    // them the rows cover the different spellings of a keyword, a port given after a comma or a
    // colon in the server name, a socket directory as host, and an SSL mode turned to lower case.
    struct Case {
        const char* text;
        const char* host;
        const char* port;
        const char* database;
        const char* user;
        const char* sslMode;
    } cases[] = {
        {"Provider=PostgreSQL;Host=db.shop.lan;Port=5433;Database=AIS2008;User ID=clerk;Password=pw;SSL Mode=Require",
         "db.shop.lan", "5433", "AIS2008", "clerk", "require"},
        {"Provider=PostgreSQL.1;Data Source=10.0.0.7,6543;Initial Catalog=acct;UID=u;PWD=pw", "10.0.0.7", "6543",
         "acct", "u", ""},
        {"Provider=PostgreSQL;Server=hq:5432;Database=a;User=u;Password={p;w}", "hq", "5432", "a", "u", ""},
        {"Provider=PostgreSQL;Host=/run/retail;Database=a", "/run/retail", "", "a", "", ""},
    };
    for (const auto& c : cases) {
        auto p = ado::serverParametersOf(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->host, c.host) << c.text;
        EXPECT_EQ(p->port, c.port) << c.text;
        EXPECT_EQ(p->database, c.database) << c.text;
        EXPECT_EQ(p->user, c.user) << c.text;
        EXPECT_EQ(p->sslMode, c.sslMode) << c.text;
    }
    // The braces keep the semicolon inside the password from ending the value, and are not part of
    // it.
    EXPECT_EQ(ado::serverParametersOf("Provider=PostgreSQL;Server=hq:5432;Database=a;Password={p;w}")->password, "p;w");
    EXPECT_FALSE(ado::serverParametersOf("Provider=SQLite;Data Source=/tmp/x.db"));
}

TEST(ServerConnectionString, RefusesWhatCannotBeReadWithoutShowingThePassword) {
    // Each text has one fault beside its password: a port that is no number, a port above 65535,
    // an unknown SSL mode, no database, and a timeout that is no number.
    const char* texts[] = {
        "Provider=PostgreSQL;Host=h;Port=54x;Database=a;Password=Top-Secret-9",
        "Provider=PostgreSQL;Host=h;Port=70000;Database=a;Password=Top-Secret-9",
        "Provider=PostgreSQL;Host=h;Database=a;SSL Mode=sometimes;Password=Top-Secret-9",
        "Provider=PostgreSQL;Host=h;Password=Top-Secret-9",
        "Provider=PostgreSQL;Host=h;Database=a;Connect Timeout=soon;Password=Top-Secret-9",
    };
    for (const char* text : texts) {
        try {
            ado::serverParametersOf(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const sqldb::DbError& e) {
            // Only DbError is caught, so an exception of another type fails the test as well.
            EXPECT_EQ(e.message().find("Top-Secret-9"), std::string::npos) << e.message();
        }
    }
}

TEST(ServerConnectionString, AnSqloledbServerIsAPostgresServerWhenTheSettingsSaySo) {
    sys::TemporarySettings settings;
    const char* text =
        "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=pw;Initial Catalog=AIS2008;"
        "Data Source=HQ";
    EXPECT_FALSE(ado::serverParametersOf(text)) << "a file under the data folder until the settings say otherwise";

    auto& store = sys::SettingsStore::current();
    // Engine alone is enough to mark the server. With no Host set, the data source name HQ serves
    // as the host.
    store.setValue(kServerKey, "Engine", std::string("PostgreSQL"));
    auto p = ado::serverParametersOf(text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->host, "HQ");
    EXPECT_EQ(p->database, "AIS2008");
    EXPECT_EQ(p->user, "sa");
    EXPECT_EQ(p->password, "pw");

    store.setValue(kServerKey, "Host", std::string("hq.shop.lan"));
    // The port is stored as a number and comes out as the text 6432.
    store.setValue(kServerKey, "Port", std::int64_t{6432});
    store.setValue(kServerKey, "SslMode", std::string("verify-full"));
    p = ado::serverParametersOf(text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->host, "hq.shop.lan");
    EXPECT_EQ(p->port, "6432");
    EXPECT_EQ(p->sslMode, "verify-full");
    // The mark holds for HQ only; a data source without a key of its own still means a file.
    EXPECT_FALSE(ado::serverParametersOf("Provider=SQLOLEDB.1;Initial Catalog=AIS2008;Data Source=OTHER"));
}

TEST(ServerConnectionString, EachFormReachesTheServer) {
    auto& server = testsupport::PgCluster::shared();
    const std::string database = server.createDatabase("ado");
    sys::TemporarySettings settings;
    auto& store = sys::SettingsStore::current();
    store.setValue(kServerKey, "Engine", std::string("PostgreSQL"));
    // Points the name HQ at the test cluster, so that the SQLOLEDB form reaches the same server as
    // the form that spells out host and port.
    store.setValue(kServerKey, "Host", server.socketDirectory());
    store.setValue(kServerKey, "Port", server.port());
    const std::string login = ";User ID=" + server.user() + ";Password=" + server.password();
    const std::string forms[] = {
        "Provider=PostgreSQL;Host=" + server.socketDirectory() + ";Port=" + server.port() + ";Database=" + database +
            login + ";SSL Mode=disable",
        "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=" + database + ";Data Source=HQ" + login,
    };
    for (const auto& form : forms) {
        auto p = ado::serverParametersOf(form);
        ASSERT_TRUE(p) << form;
        sqldb::PgConnection pg(*p);
        // The server itself names the database, which proves that the login reached the right one
        // and not just that parsing succeeded.
        EXPECT_EQ(pg.query("SELECT current_database()").at(0, 0).text(), database);
    }
    // A wrong password is refused by the server, and not repeated back.
    auto p = ado::serverParametersOf(forms[1]);
    // Replaces the password in the parsed parameters, so everything else about this login is known
    // to work.
    p->password = "Not-The-Password-77";
    try {
        sqldb::PgConnection pg(*p);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const sqldb::DbError& e) {
        EXPECT_EQ(e.message().find("Not-The-Password-77"), std::string::npos) << e.message();
    }
}

TEST(ServerConnectionString, AConnectionNeverOpensAFileInPlaceOfAServer) {
    sys::TemporarySettings settings;
    // Only Engine is set, so the first text has nothing but the name HQ to connect to.
    sys::SettingsStore::current().setValue(kServerKey, "Engine", std::string("PostgreSQL"));
    const std::string texts[] = {
        "Provider=SQLOLEDB.1;User ID=sa;Password=Secret-Pw-1;Initial Catalog=AIS2008;Data Source=HQ",
        "Provider=PostgreSQL;Host=hq;Database=AIS2008;Password=Secret-Pw-1",
        "Provider=PostgreSQL;Host=hq;Port=none;Database=AIS2008;Password=Secret-Pw-1",
    };
    for (const auto& text : texts) {
        // No file may be derived from a server string, even when its port cannot be read, as in
        // the third text. Otherwise a mistyped string could quietly open a local database.
        EXPECT_FALSE(ado::databaseFileOf(text)) << text;
        auto cn = std::make_shared<ado::Connection>();
        try {
            cn->open(text);
            ADD_FAILURE() << "opened: " << text;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.description().find("Secret-Pw-1"), std::string::npos) << e.description();
        }
        // A failed open leaves the connection closed.
        EXPECT_EQ(cn->state(), 0) << text;
    }
}
