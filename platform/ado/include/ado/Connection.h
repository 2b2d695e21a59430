#pragma once
// ADO's Connection over a SQLite database file or a PostgreSQL server.
//
// Connection strings:
//   "Provider=SQLOLEDB.1;User ID=u;Password=p;Initial Catalog=X;Data Source=Y"
//       opens the file of catalogue X on server Y under the data folder (see
//       DataFolder.h for the rule); the file must exist.
//   "Provider=SQLite;Data Source=<file>"  opens (or creates) that file.
//   "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>"  opens an existing file.
//   "Provider=PostgreSQL;Host=...;Database=...;User ID=...;Password=..." and an
//       "SQLOLEDB.1" string whose server the settings mark as a PostgreSQL
//       server (see ServerConnectionString.h) connect to that server; the
//       texts run through the connection's executor (the T-SQL engine), so
//       the same texts run on both. User and password given to Open replace
//       those of the string.
// For a file, user and password are accepted and go nowhere. No error text,
// log or ConnectionString read back after Open holds the password.
//
// "Mode=Read" in the connection string (or Mode = adModeRead before Open)
// opens the file read-only: nothing is written to it, not even the switch to
// WAL, and writes fail. A file in a folder that cannot be written to (and
// that no writer is at work on) is then read as it stands, without the lock
// file that WAL needs. (Files only.)
//
// Statements run through the executor (see Executor.h); write transactions
// begin with BEGIN IMMEDIATE; the file uses WAL and waits for other writers
// so that several processes share it.
//
// CommandTimeout (seconds, 30 by default; 0 = no limit) bounds each Execute,
// Recordset.Open and stored-procedure call of the connection, waiting for
// other writers included (that wait ends after ten minutes when there is no
// limit); Command.CommandTimeout bounds the command's own runs. A command
// that runs out of time fails with 0x80040E31 "Query timeout expired". A
// write cut short inside BeginTrans takes the whole transaction with it:
// later writes are refused and CommitTrans fails until RollbackTrans. On a
// server the limit is the server's statement timeout, the wait for another
// writer its lock timeout: the same error. The wait for another writer
// ends, whatever time the command has left, at the program's lock wait
// ("LockWaitSeconds" under HKCU\Software\Tessary\Retail\Host, 30 s by
// default), which every connection takes when it is made; setLockWait (C++
// only) sets a connection's own. A command whose lock wait ran out fails as
// a lock wait does (busy, 0x80040E31, the lock's words as the detail); a
// stop asked of the program (automation/StopRequest.h) ends a wait on a file
// at once, in the same way.
//
// Procedures registered in C++ (callProcedure, Command of type
// adCmdStoredProc, EXEC in a text) run on the client over this connection,
// file or server, inside its transaction; so does writing a recordset's
// changes back (Update, UpdateBatch).
//
// Typed use from C++:
//   auto cn = std::make_shared<ado::Connection>();
//   cn->open("Provider=SQLite;Data Source=/tmp/x.db");
//   int64_t n = 0;
//   cn->execute("update t set a = 1", &n);
//   auto rs = cn->execute("select * from t");
//   cn->beginTrans(); ... cn->commitTrans();
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Errors.h"
#include "ado/Properties.h"
#include "automation/Object.h"
#include "sqldb/BatchResult.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Value.h"

namespace sqldb {
class Database;
class DbConnection;
class Executor;
class PgConnection;
}  // namespace sqldb

namespace ado {

class Recordset;

class Connection : public automation::Object {
public:
    Connection();
    ~Connection() override;

    // ---- properties ----------------------------------------------------------
    std::string connectionString() const;
    void setConnectionString(const std::string& text);
    int32_t commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int32_t seconds);
    // The longest a command waits for another writer (seconds); the
    // program's setting by default (above); 0: as long as the command's time
    // allows. Raises for a negative value.
    int32_t lockWait() const { return lockWait_; }
    void setLockWait(int32_t seconds);
    int32_t connectionTimeout() const { return connectionTimeout_; }
    void setConnectionTimeout(int32_t seconds) { connectionTimeout_ = seconds; }
    int32_t cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int32_t location);
    int32_t state() const;
    std::string provider() const { return provider_; }
    void setProvider(const std::string& provider);
    std::string version() const { return "2.8"; }
    std::string defaultDatabase() const { return catalog_; }
    int32_t isolationLevel() const;
    void setIsolationLevel(int32_t) {}
    int32_t mode() const { return mode_; }
    void setMode(int32_t mode);
    int32_t attributes() const { return 0; }
    void setAttributes(int32_t) {}
    std::shared_ptr<Errors> errors() const { return errors_; }
    std::shared_ptr<Properties> properties() const { return properties_; }

    // ---- methods -------------------------------------------------------------
    void open(std::optional<std::string> connectionString = {}, std::optional<std::string> userId = {},
              std::optional<std::string> password = {}, std::optional<int32_t> options = {});
    void close();
    // Runs a text (or a table or procedure name, by options). Returns the
    // recordset of the first result with rows, closed when there is none,
    // nullptr with adExecuteNoRecords. recordsAffected: rows changed, -1 when
    // no statement changed rows.
    std::shared_ptr<Recordset> execute(std::string_view text, int64_t* recordsAffected = nullptr, int32_t options = -1);
    int32_t beginTrans();
    void commitTrans();
    void rollbackTrans();
    void cancel() {}

    // ---- for the other objects of this layer and for C++ callers ------------
    // False also once a server cut the connection: State is then closed,
    // and Open opens it again.
    bool isOpen() const;
    // The open database file; error 3709 when the connection is closed, 3251
    // when it is a server's.
    sqldb::Database& database() const;
    // The open connection, file or server; error 3709 when closed.
    sqldb::DbConnection& connection() const;
    std::shared_ptr<sqldb::Database> databaseHandle() const { return db_; }
    // Statements of this connection go to this executor instead of the default one.
    void setExecutor(std::shared_ptr<sqldb::Executor> executor);
    // Runs a text through the executor; database errors become automation
    // errors and entries of Errors. timeoutSeconds: -1 takes CommandTimeout.
    sqldb::BatchResult run(std::string_view text, std::span<const sqldb::Value> params = {},
                           int32_t timeoutSeconds = -1);
    // A value that cannot go into the "?" at `index` (from 0) of a text as
    // its parameter's type: refused as the column that "?" is stored into
    // refuses it (an automation error naming the field, and an entry of
    // Errors), where the executor knows the column and the column refuses
    // the value too. Returns when it does not: the caller's own error stands.
    void refuseAsItsColumn(std::string_view text, std::size_t index, const automation::Variant& value);
    // Calls a registered procedure, errors as for run().
    sqldb::ProcedureCall callProcedure(std::string_view name, std::span<const sqldb::ProcedureArgument> args,
                                       int32_t timeoutSeconds = -1);

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant executeLate(const std::string& text, automation::Variant& recordsAffected,
                                    std::optional<int32_t> options);
    void openDatabase(const std::string& text, const std::optional<std::string>& userId,
                      const std::optional<std::string>& password);
    void fillProperties();
    // The time limit of a command (-1: CommandTimeout); sets the wait for other writers.
    std::chrono::milliseconds applyTimeout(int32_t seconds);

    std::string connectionString_;
    std::string provider_ = "SQLOLEDB.1";
    std::string catalog_;
    std::string server_;
    bool persistSecurityInfo_ = false;
    int32_t commandTimeout_ = 30;
    int32_t lockWait_ = 0;
    int32_t connectionTimeout_ = 15;
    int32_t cursorLocation_ = 2;
    int32_t mode_ = 0;
    std::shared_ptr<sqldb::Database> db_;
    std::shared_ptr<sqldb::PgConnection> serverDb_;
    sqldb::DbConnection* connection_ = nullptr;  // db_ or serverDb_, whichever is open
    std::shared_ptr<sqldb::Executor> executor_;
    std::shared_ptr<Errors> errors_;
    std::shared_ptr<Properties> properties_;
};

}  // namespace ado
