// How the service finds its database: the server it is told, this computer
// under its names, the cache it keeps its facts in.
#include <gtest/gtest.h>

#include "AcctCtlFixture.h"
#include "DBHelper.h"
#include "GlobalState.h"
#include "LocalDBSvc.h"
#include "ado/DataFolder.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "host/Cache.h"
#include "system/ComputerName.h"

namespace {

using acctctltest::AcctCtlTest;
using automation::Variant;

class AcctCtlConnection : public AcctCtlTest {
protected:
    // Puts the server name into the shared cache, where the service looks it up. Call it before
    // the code under test; a later call replaces the name for what follows.
    void server(const std::string& name) {
        host::Cache::facade()->add("{System}", "DBServer", Variant(name), Variant());
    }
};

TEST_F(AcctCtlConnection, NamesThisComputerAsDotAndOthersByName) {
    std::string lower = sys::computerName();
    // Lower-casing shows that this computer is recognised whatever the case of its name. The step
    // through unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An empty name counts as this computer, just like "(local)". The .invalid domain is reserved
    // and never resolves, so that row keeps its name and has an empty address.
    struct Case {
        std::string server;
        std::string name;
        std::string address;
    } cases[] = {{lower, ".", "127.0.0.1"},
                 {"(local)", ".", "127.0.0.1"},
                 {"", ".", "127.0.0.1"},
                 {"no-such-host.invalid", "no-such-host.invalid", ""}};
    for (const auto& c : cases) {
        server(c.server);
        Sorvin123::LocalDBSvc svc;
        std::string text = svc.BuildConnectString();
        EXPECT_EQ(svc.serverName(), c.name) << c.server;
        EXPECT_EQ(svc.serverAddress(), c.address) << c.server;
        // The data source is the normalised name and not the cached one: "(local)" yields "Data
        // Source=.;Initial Catalog=AcctCtl".
        EXPECT_EQ(text, std::string("Provider=SQLOLEDB.1;User ID=sa;Password=") + acctctltest::kServerPassword +
                            ";Data Source=" + c.name + ";Initial Catalog=AcctCtl");
    }
}

TEST_F(AcctCtlConnection, KeepsAServersNameThatDoesNotResolve) {
    // The catalogue of a server that has no address here.
    auto remote = testsupport::TestDatabase::copyOf(testsupport::DatabaseKind::AccountControl,
                                                    ado::catalogFile("no-such-host.invalid", "AcctCtl"));
    // The insert gives no FAcctID, while the lookup below asks for account 1, so this must be the
    // row that receives that number in the fresh copy.
    remote.run(
        "insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FDBType, FDBName) values ('R', 'R', 1, 'REMOTE')");
    server("no-such-host.invalid");
    std::string dbms, version, connect;
    // An ASSERT, because the connection string checked next is only meaningful if the lookup
    // succeeded.
    ASSERT_TRUE(Sorvin123::GetAcctCtlAccountProp(1, dbms, version, connect));
    EXPECT_NE(connect.find("Data Source=no-such-host.invalid;Initial Catalog=REMOTE"), std::string::npos) << connect;
    // An unknown account is reported by a false result, not by an error.
    EXPECT_FALSE(Sorvin123::GetAcctCtlAccountProp(99, dbms, version, connect));
}

TEST_F(AcctCtlConnection, LogsAndRaisesAConnectionThatCannotOpen) {
    server("elsewhere");
    // Only the presence of an error is checked, not its number. The single log entry below shows
    // that the failure is recorded once on its way to the caller.
    EXPECT_NE(automation::errorNumberOf([] { Sorvin123::RunAcctCtlSelectSql("select 1", Variant("")); }), 0);
    EXPECT_EQ(logEntries("LocalDBSvc::GetConnection()"), 1);
    // The upgrade waits for a connection that opens.
    server(".");
    // The first statement over a connection that opens also brings the catalogue to version 1.6,
    // so the query has to run before the profile value is read.
    Sorvin123::RunAcctCtlSelectSql("select 1", Variant(""));
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'Version'"), "1.6");
}

TEST_F(AcctCtlConnection, ReportsACacheThatIsNotThere) {
    // Lives until the end of the test, so all three calls below run with the cache class
    // unregistered.
    automation::Registry::Override without;
    without.remove("QelMtsCacheService.CacheFacade");
    // 429 is the Visual Basic number for an object that cannot be created. It reaches the caller
    // unchanged from reading, writing and removing alike.
    EXPECT_EQ(automation::errorNumberOf([] { Sorvin123::GetGlobalValue("k", "c", Variant()); }), 429);
    EXPECT_EQ(automation::errorNumberOf([] { Sorvin123::SetGlobalValue("k", Variant(1), "c"); }), 429);
    EXPECT_EQ(automation::errorNumberOf([] { Sorvin123::RemoveGlobalCategory("c"); }), 429);
    EXPECT_EQ(logEntries("modGlobalState::GetGlobalValue()"), 1);
    EXPECT_EQ(logEntries("modGlobalState::SetGlobalValue()"), 1);
    // The log must name the class that could not be created, so that an entry points to its cause.
    EXPECT_NE(log().find("QelMtsCacheService.CacheFacade"), std::string::npos);
}

}  // namespace
