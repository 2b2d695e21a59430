// The host's services that take something inside the write transaction, on
// an account set on a PostgreSQL server (the throwaway cluster) reached by
// several processes, each on its own connection: bill numbers, key numbers
// and the task lock hold as on a database file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/LoginObject.h"
#include "host/NumberServices.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

// The account set on the server, logged in as the administrator.
class ServerAccountSet {
public:
    explicit ServerAccountSet(std::string_view rows = {})
        : set_(testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), rows)) {
        hosttest::registerOnce();
        host::LoginProperties p;
        p.set(host::LoginProperties::ConnectString, set_.connectString());
        p.set(host::LoginProperties::UserID, "16394");
        p.set(host::LoginProperties::UserName, "administrator");
        props_ = p.toString();
        host::ShareProps::setCurrent(host::ShareProps::PropsString, props_);
    }
    ~ServerAccountSet() { host::ShareProps::clearCurrent(); }

    const std::string& props() const { return props_; }
    std::string text(std::string_view tsql) { return set_.text(tsql); }

private:
    testsupport::ServerDatabase set_;
    std::string props_;
};

TEST(OnAServer, BillNumbersAreUniqueWhenTwoProcessesTakeThemAtOnce) {
    ServerAccountSet set;
    // Each process opens its own connection once (after the fork), as a
    // clerk's program does: a new server connection per number would cost
    // the server a process each time and race nothing more.
    std::shared_ptr<ado::Connection> db;
    auto taken = hosttest::takenInTwoProcessesAtOnce(25, [&] {
        if (!db) db = host::AccountSet::open(set.props());
        return host::nextBillNumber(*db, 29, true);
    });
    ASSERT_TRUE(taken);
    const std::set<std::string> all(taken->begin(), taken->end());
    EXPECT_EQ(all.size(), 50u) << "no number was handed out twice";
    EXPECT_EQ(*all.rbegin(), "QOUT000050");
}

TEST(OnAServer, KeyNumbersAreFreeForTheTablesNewRowAndTakenByOneProcessAtATime) {
    ServerAccountSet set("insert into t_Settle (FItemID, FNumber, FName) values (57, '57', '购物卡');");
    auto take = automation::CreateObject("QelBasqBase.TakeNumber");
    const int32_t first = take->call("GetNextNumber", set.props(), "t_Settle", 1, 1).toLong();
    EXPECT_GT(first, 57) << "above every key the table holds";
    EXPECT_EQ(take->call("GetNextNumber", set.props(), "T_SETTLE", 1, 1).toLong(), first + 1);
    EXPECT_EQ(take->call("GetNextNumber", set.props(), "t_AuxItem", 500, 1).toLong(), 500);
    EXPECT_EQ(hosttest::errorOf([&] { take->call("GetNextNumber", set.props(), "t_NoSuchTable", 1, 1); }),
              automation::err::InvalidCall);

    // Another process takes ten while this one takes ten: twenty numbers, none twice.
    auto taken = hosttest::takenInTwoProcessesAtOnce(10, [&] {
        return std::to_string(automation::CreateObject("QelBasqBase.TakeNumber")
                                  ->call("GetNextNumber", set.props(), "t_Settle", 1, 1)
                                  .toLong());
    });
    ASSERT_TRUE(taken);
    EXPECT_EQ(std::set<std::string>(taken->begin(), taken->end()).size(), 20u) << "no key was handed out twice";
    EXPECT_EQ(set.text("select FMaxNum from ICMaxNum where FTableName = 't_Settle'"), std::to_string(first + 21));
}

TEST(OnAServer, ATaskLockIsRefusedToAnotherProcessWhileHeld) {
    ServerAccountSet set;
    auto take = [](host::LoginObject& login) {
        return login.taskExec(2002, "挂失", automation::Variant("POS-01"), automation::Variant(int16_t{3}),
                              automation::Variant(int16_t{0}), automation::Variant(int16_t{0}),
                              automation::Variant("VIP0001"));
    };
    auto inAnotherProcess = [&] {
        return hosttest::inChildProcess([&] {
            auto* login = new host::LoginObject(set.props());  // left alive: its lock is released below
            const int32_t handle = take(*login);
            if (handle > 0) login->commitTask(handle);
            return handle > 0 ? 1 : 0;
        });
    };
    host::LoginObject login(set.props());
    const int32_t handle = take(login);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(inAnotherProcess(), 0);
    EXPECT_TRUE(login.commitTask(handle));
    EXPECT_EQ(inAnotherProcess(), 1);
}

}  // namespace

namespace {

TEST(OnAServer, ConnectionsKeptFromUseToUseOpenAgainOnceTheServerIsBack) {
    auto& server = testsupport::PgCluster::shared();
    ServerAccountSet set;
    auto log = automation::CreateObject("QelBasqBase.LogServer");
    log->call("WriteLog", set.props(), "A00701", 5, "before", "PC", "1.1.1.1");  // the log keeps its connection
    auto kept = std::make_shared<ado::Connection>();
    kept->open(host::LoginProperties::parse(set.props()).value(host::LoginProperties::ConnectString));

    server.stop();
    server.start();
    // A connection the server cut counts as closed before anything is sent
    // on it, refuses work, and opens again.
    EXPECT_EQ(kept->state(), 0);
    EXPECT_NE(hosttest::errorOf([&] { kept->execute("select count(*) from t_HostLog"); }), 0);
    EXPECT_NO_THROW(kept->open());
    EXPECT_EQ(kept->execute("select count(*) as n from t_HostLog")->value("n").toLong(), 1);
    // The log's kept connection is opened again for the next row.
    EXPECT_NO_THROW(log->call("WriteLog", set.props(), "A00701", 5, "after", "PC", "1.1.1.1"));
    EXPECT_EQ(set.text("select count(*) from t_HostLog"), "2");
}

}  // namespace
