// ADO's Connection on a PostgreSQL server (the throwaway cluster): opened by
// each form of connection string, it runs the system's T-SQL through the
// engine (a batch with a temporary table and a cursor), keeps its
// CommandTimeout with ADO's timeout error, and never shows the password.

#include <gtest/gtest.h>

#include <signal.h>

#ifdef ADO_TESTS_WITH_TSQL

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "ado/Errors.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "automation/StopRequest.h"
#include "sqldb/PgConnection.h"
#include "sqldb/ProcedureRegistry.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"

namespace {

constexpr const char* kMarkedServerKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Database\\Servers\\SHOPHQ";

// A temporary table filled and walked by a cursor, the total and a row read back.
constexpr const char* kTempTableAndCursor =
    "create table #items (id int, name varchar(20))\n"
    "insert into #items values (1, 'one')\n"
    "insert into #items values (2, 'two')\n"
    "insert into #items values (3, 'three')\n"
    "declare @total int, @id int\n"
    "set @total = 0\n"
    "declare walk cursor for select id from #items order by id\n"
    "open walk\n"
    "fetch next from walk into @id\n"
    "while @@fetch_status = 0\n"
    "begin\n"
    "    set @total = @total + @id\n"
    "    fetch next from walk into @id\n"
    "end\n"
    "close walk\n"
    "deallocate walk\n"
    "select @total as total, name as second from #items where id = 2";

}  // namespace

class ServerConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& server = testsupport::PgCluster::shared();
        database_ = server.createEngineDatabase("adoserver");
    }

    // The connection strings that reach the server: its own provider, and the
    // components' SQLOLEDB form for a server the settings mark.
    std::vector<std::string> forms() const {
        auto& server = testsupport::PgCluster::shared();
        auto& store = sys::SettingsStore::current();
        store.setValue(kMarkedServerKey, "Engine", std::string("PostgreSQL"));
        store.setValue(kMarkedServerKey, "Host", server.socketDirectory());
        store.setValue(kMarkedServerKey, "Port", server.port());
        const std::string login = ";User ID=" + server.user() + ";Password=" + server.password();
        return {
            "Provider=PostgreSQL;Host=" + server.socketDirectory() + ";Port=" + server.port() +
                ";Database=" + database_ + login + ";SSL Mode=disable",
            "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=" + database_ + ";Data Source=SHOPHQ" +
                login,
        };
    }

    static std::shared_ptr<ado::Connection> opened(const std::string& text) {
        auto cn = std::make_shared<ado::Connection>();
        cn->setExecutor(tsql::Engine::shared());
        cn->open(text);
        return cn;
    }

    sys::TemporarySettings settings_;
    static inline std::string database_;
};

TEST_F(ServerConnection, EachFormRunsABatchWithATemporaryTableAndACursor) {
    for (const auto& form : forms()) {
        auto cn = opened(form);
        EXPECT_EQ(cn->state(), 1) << form;
        EXPECT_EQ(cn->properties()->item(automation::Variant("DBMS Name"))->value().toString(), "PostgreSQL");
        EXPECT_EQ(cn->connectionString().find(testsupport::PgCluster::shared().password()), std::string::npos);
        auto rs = cn->execute(kTempTableAndCursor);
        ASSERT_FALSE(rs->eof()) << form;
        EXPECT_EQ(rs->value("total").toLong(), 6) << form;
        EXPECT_EQ(rs->value("second").toString(), "two") << form;
        // The temporary table is the connection's own, and goes with it.
        cn->close();
        cn = opened(form);
        try {
            cn->execute("select count(*) from #items");
            ADD_FAILURE() << "another connection saw the temporary table";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), ado::err::NoSuchTable) << e.description();
        }
    }
}

TEST_F(ServerConnection, ALongStatementStopsAtCommandTimeoutWithTheTimeoutError) {
    auto cn = opened(forms()[0]);
    cn->execute("create table n (a int)");
    cn->beginTrans();
    for (int i = 0; i < 300; ++i) cn->execute("insert into n values (" + std::to_string(i) + ")");
    cn->commitTrans();
    cn->setCommandTimeout(1);
    try {
        cn->execute("select count(*) from n a, n b, n c, n d");
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), ado::err::Timeout);
        EXPECT_EQ(e.description(), "Query timeout expired");
        ASSERT_EQ(cn->errors()->count(), 1);
        EXPECT_EQ(cn->errors()->item(automation::Variant(0))->sqlState(), "HYT00");
    }
    // The connection goes on.
    cn->setCommandTimeout(30);
    EXPECT_EQ(cn->execute("select count(*) as c from n")->value("c").toLong(), 300);
}

// On a server too, the program's lock wait bounds a connection without a
// time limit: a write waiting for another's ends after it, said busy.
TEST_F(ServerConnection, TheProgramsLockWaitBoundsTheWaitForAnotherWriter) {
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds", int64_t{1});
    auto holder = opened(forms()[0]);
    holder->execute("create table held (a int)");
    holder->execute("insert into held values (1)");
    holder->beginTrans();
    holder->execute("update held set a = 2");
    auto waiter = opened(forms()[0]);
    EXPECT_EQ(waiter->lockWait(), 1);
    waiter->setCommandTimeout(0);
    auto refused = std::async(std::launch::async, [&] {
        try {
            waiter->execute("update held set a = 3");
            return std::string("it wrote");
        } catch (const automation::AutomationError& e) {
            return std::to_string(e.number()) + " " + e.description();
        }
    });
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "it waited as long as a command without a limit";
    EXPECT_EQ(refused.get(), std::to_string(ado::err::Timeout) + " Lock request time out period exceeded.");
    holder->rollbackTrans();
}

// A save whose first statement waits for another writer, stopped: the wait
// ends, and the save is told as one that had not begun (its write lock goes
// with that statement, which never ran); the other writer's work stands.
TEST_F(ServerConnection, AStopWhileASavesFirstStatementWaitsForAnotherWriterTellsAWait) {
    automation::clearStopRequest();
    auto saver = opened(forms()[0]);
    saver->execute("create table waited (a int)");
    saver->execute("insert into waited values (0)");  // the connection has found the counter read with the lock
    // The other writer is another program's: its transaction is none of this one's saves.
    sqldb::PgConnection holder(testsupport::PgCluster::shared().parameters(database_));
    holder.beginTransaction();
    holder.run("insert into waited values (1)");
    saver->beginTrans();
    auto stopped = std::async(std::launch::async, [&] {
        try {
            saver->execute("insert into waited values (2)");
            return std::string("it wrote");
        } catch (const automation::AutomationError& e) {
            return e.description();
        }
    });
    EXPECT_TRUE(testsupport::PgCluster::shared().waitForALockWait(database_, {}));
    automation::requestStop(SIGINT);
    EXPECT_EQ(stopped.get(), "Lock request time out period exceeded.");
    EXPECT_EQ(automation::saveInFlight(), automation::SaveInFlight::Waiting);
    saver->rollbackTrans();
    EXPECT_EQ(automation::saveInFlight(), automation::SaveInFlight::Waiting);
    automation::clearStopRequest();
    holder.commitTransaction();
    EXPECT_EQ(saver->execute("select count(*) from waited")->value(0).toLong(), 2);
}

TEST_F(ServerConnection, AWrongPasswordIsRefusedWithoutRepeatingIt) {
    auto text = forms()[0];
    text.replace(text.find(testsupport::PgCluster::shared().password()),
                 testsupport::PgCluster::shared().password().size(), "Wrong-Pass-4711");
    auto cn = std::make_shared<ado::Connection>();
    try {
        cn->open(text);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.description().find("Wrong-Pass-4711"), std::string::npos) << e.description();
    }
    EXPECT_EQ(cn->state(), 0);
    // The password given to Open replaces the string's.
    cn->setExecutor(tsql::Engine::shared());
    cn->open(text, std::nullopt, testsupport::PgCluster::shared().password());
    EXPECT_EQ(cn->execute("select 1 + 1 as two")->value("two").toLong(), 2);
}

TEST_F(ServerConnection, ARegisteredProcedureRunsOverTheConnectionInsideItsTransaction) {
    sqldb::ProcedureRegistry::instance().registerProcedure(
        {"pr_TakeTicket",
         {{"@Counter", sqldb::TypeInfo::text(20), sqldb::ParamDirection::Input, std::nullopt},
          {"@Ticket", sqldb::TypeInfo::of(sqldb::ColumnType::Integer), sqldb::ParamDirection::Output, std::nullopt}},
         [](sqldb::ProcedureCall& call) {
             std::vector<sqldb::Value> counter{call.argument("@Counter")};
             call.connection.execute("update tickets set last = last + 1 where counter = ?", counter);
             auto rows = call.connection.execute("select last from tickets where counter = ?", counter);
             call.argument("@Ticket") = rows.firstResultSet()->at(0, 0);
             call.resultSets.push_back(std::move(*rows.takeFirstResultSet()));
             call.returnValue = 3;
         }});
    auto cn = opened(forms()[1]);
    cn->execute("create table tickets (counter varchar(20), last int)");
    cn->execute("insert into tickets values ('A', 0)");
    auto take = [&] {
        const std::vector<sqldb::ProcedureArgument> args{{"", sqldb::Value("A")}};
        return cn->callProcedure("pr_TakeTicket", args);
    };
    // Output parameter, return value and result set as on a file; a
    // transaction rolled back takes the ticket back.
    cn->beginTrans();
    auto call = take();
    EXPECT_EQ(call.argument("@Ticket").toInteger(), 1);
    EXPECT_EQ(call.returnValue, 3);
    ASSERT_EQ(call.resultSets.size(), 1u);
    EXPECT_EQ(call.resultSets[0].at(0, 0).toInteger(), 1);
    cn->rollbackTrans();
    EXPECT_EQ(take().argument("@Ticket").toInteger(), 1);
    // EXEC in a text calls it the same way: its rows come first.
    auto rs =
        cn->execute("declare @t int, @rc int\nexec @rc = pr_TakeTicket 'A', @t output\nselect @t as t, @rc as rc");
    EXPECT_EQ(rs->value("last").toLong(), 2);
    rs = rs->nextRecordset();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value("t").toLong(), 2);
    EXPECT_EQ(rs->value("rc").toLong(), 3);
    sqldb::ProcedureRegistry::instance().unregisterProcedure("pr_TakeTicket");
}

TEST_F(ServerConnection, UpdateBatchWritesARecordsetsChangesBackToTheServer) {
    auto cn = opened(forms()[0]);
    cn->execute(
        "create table batch_items (FItemID int identity(1,1) primary key, FNumber varchar(20) not null, "
        "FName varchar(10) null, FPrice money null)");
    cn->execute("insert into batch_items (FNumber, FName, FPrice) values ('A1', 'Apple', 2.5)");
    cn->execute("insert into batch_items (FNumber, FName, FPrice) values ('B2', null, 1)");
    cn->execute("insert into batch_items (FNumber, FName, FPrice) values ('C3', 'Corn', 3)");
    cn->execute("set nocount on");  // counts no statement: the writer must still see its rows change
    auto names = [&] {
        std::string out;
        for (auto rs = cn->execute("select isnull(FName, '-') from batch_items order by FItemID"); !rs->eof();
             rs->moveNext())
            out += (out.empty() ? "" : ",") + rs->value(0).toString();
        return out;
    };
    auto open = [&] {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->open(automation::Variant("select FItemID, FNumber, FName, FPrice from batch_items order by FItemID"),
                 automation::Variant(cn), ado::adOpenStatic, ado::adLockBatchOptimistic);
        return rs;
    };
    auto rs = open();
    rs->setValue(2, automation::Variant("Apricot"));  // A1
    rs->moveNext();
    rs->setValue(2, automation::Variant("Bean"));  // B2, from null
    rs->moveNext();
    rs->deleteRecords();  // C3
    rs->addNew(
        automation::Variant(automation::SafeArray::of({automation::Variant("FNumber"), automation::Variant("FName")})),
        automation::Variant(automation::SafeArray::of({automation::Variant("D4"), automation::Variant("Date")})));
    EXPECT_EQ(names(), "Apple,-,Corn");  // nothing written yet
    rs->updateBatch();
    EXPECT_EQ(names(), "Apricot,Bean,Date");
    rs->moveLast();
    EXPECT_EQ(rs->value("FItemID").toLong(), 4);  // the key the server gave

    // A row changed by someone else since it was read is not overwritten,
    // and nothing of the batch is written.
    rs = open();
    rs->setValue(2, automation::Variant("Apple"));
    rs->moveNext();
    rs->setValue(2, automation::Variant("Barley"));
    rs->update();
    cn->execute("update batch_items set FName = 'Butter' where FNumber = 'B2'");
    try {
        rs->updateBatch();
        ADD_FAILURE() << "a row changed meanwhile was overwritten";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), ado::err::RowNotFound) << e.description();
    }
    EXPECT_EQ(names(), "Apricot,Butter,Date");
}

#endif
