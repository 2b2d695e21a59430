/*
 * Opens a PostgreSQL server or an SQLite file from an ADO connection string and runs texts,
 * procedures and transactions on it. open hands the string to openDatabase, which fills either
 * serverDb_ or db_; connection_ is a plain pointer to whichever one is in use, and the other
 * methods work through it. Commands share one path: clear errors_, set the waits with
 * applyTimeout, then run under a Deadline and a guard that is given errors_. The start and end of
 * transactions are also reported to the automation layer, and execute turns results into
 * Recordsets.
 */
#include "ado/Connection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "CommandSource.h"
#include "ConnectionString.h"
#include "DbErrorMapping.h"
#include "ErrorSources.h"
#include "ado/Constants.h"
#include "ado/DataFolder.h"
#include "ado/DatabaseFile.h"
#include "ado/ErrorNumbers.h"
#include "ado/FieldInfo.h"
#include "ado/LockWaitSetting.h"
#include "ado/Recordset.h"
#include "ado/ServerConnectionString.h"
#include "automation/ClassInfo.h"
#include "automation/ClerkStep.h"
#include "automation/Error.h"
#include "automation/StopRequest.h"
#include "sqldb/Database.h"
#include "sqldb/Deadline.h"
#include "sqldb/Executor.h"
#include "sqldb/PgConnection.h"
#include "sqldb/StoredValue.h"
#include "sqldb/Text.h"
#include "sqldb/WaitBreaker.h"
#include "sqldb/WriterWait.h"

namespace ado {

namespace {

// The folder part of a path: "/data/a.db" gives "/data", "/a.db" gives "/" and a bare "a.db" gives
// ".".
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sqldb::equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// Records the failure in the Errors collection before raising it, so the caller finds the native
// error number and SQL state there as well as the raised text.
[[noreturn]] void loginFailed(Errors& errors, const std::string& description, int native) {
    Error::Info info;
    info.number = err::Generic;
    info.source = std::string(kProviderSource);
    info.description = description;
    info.nativeError = native;
    info.sqlState = "42000";
    errors.add(info);
    automation::raise(info.number, info.source, info.description);
}

// ADO's words for the modes of "Mode=" in a connection string, or a number.
int32_t modeNamed(const std::string& text) {
    std::string t(sqldb::trimBlanks(text));
    if (sqldb::equalsIgnoreCase(t, "Read")) return adModeRead;
    if (sqldb::equalsIgnoreCase(t, "Write")) return adModeWrite;
    if (sqldb::equalsIgnoreCase(t, "ReadWrite") || sqldb::equalsIgnoreCase(t, "Read|Write")) return adModeReadWrite;
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    // Digits at the start are enough: "3x" gives 3, while a word that is none of the above gives
    // adModeUnknown.
    int32_t mode = 0;
    // A number as it is written; the sharing modes and the rest: reading and writing.
    if (std::from_chars(t.data(), t.data() + t.size(), mode).ec != std::errc()) return adModeUnknown;
    return mode;
}

// The SQLite URI that opens a file for reading only. A folder this process
// cannot write to cannot hold the lock file (-shm) that reading a WAL file
// needs; when no writer is at work on the file either (no -wal file), it is
// read as unchanging.
std::string readOnlyUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning of their own in a URI and would cut the path short
        // or change it. They are written as % and two hexadecimal digits, so "a#1.db" becomes
        // "a%231.db".
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    uri += "?mode=ro";
    // immutable makes SQLite skip locking and the check for changes, so both conditions must hold:
    // a file that someone still writes to would otherwise be read wrongly.
    if (::access(directoryOf(path).c_str(), W_OK) != 0 && !fileExists(path + "-wal")) uri += "&immutable=1";
    return uri;
}

}  // namespace

Connection::Connection()
    : lockWait_(lockWaitSetting().seconds),
      errors_(std::make_shared<Errors>()),
      properties_(std::make_shared<Properties>()) {
    // A stop asked of the program ends a wait for another writer at once; the
    // front end shows the wait while it lasts, and a clerk's step waits once.
    sqldb::setWaitBreaker([]() noexcept { return automation::stopRequested() != 0; });
    // These hooks capture nothing, so they hold no reference to the connection that set them and
    // can outlive it.
    sqldb::setWaitTeller([](sqldb::WaitState state) noexcept {
        automation::showWaiting(state == sqldb::WaitState::Begun   ? automation::Waiting::Begun
                                : state == sqldb::WaitState::Going ? automation::Waiting::Going
                                                                   : automation::Waiting::Ended);
    });
    sqldb::setStepSource([]() noexcept { return automation::clerkStep(); });
}

// A connection dropped in a transaction: the database rolls it back.
Connection::~Connection() { automation::transactionEnded(this, false); }

// Before the connection is open the whole string comes back, password included. Once open it comes
// back without its secrets, unless Persist Security Info asked to keep them.
std::string Connection::connectionString() const {
    if (connection_ && !persistSecurityInfo_) return ConnectionString(connectionString_).withoutSecrets();
    return connectionString_;
}

void Connection::setConnectionString(const std::string& text) {
    // This asks isOpen, not connection_, so a connection that its server has cut can be given a
    // new string without being closed first.
    if (isOpen()) raiseAdo(err::ObjectOpen, kConnectionSource);
    connectionString_ = text;
}

void Connection::setCommandTimeout(int32_t seconds) {
    // Zero is allowed and means no time limit; applyTimeout reserves negative numbers for the
    // default.
    if (seconds < 0) raiseAdo(err::InvalidArgument, kConnectionSource);
    commandTimeout_ = seconds;
}

void Connection::setLockWait(int32_t seconds) {
    // Zero sets no separate limit for lock waits, which then last as long as the command's time
    // allows.
    if (seconds < 0) raiseAdo(err::InvalidArgument, kConnectionSource);
    lockWait_ = seconds;
    // Also for what runs on the open database directly, not through a command.
    if (connection_) applyTimeout(-1);
}

void Connection::setMode(int32_t mode) {
    // The mode is read when the database is opened, so a change afterwards would have no effect on
    // it.
    if (connection_) raiseAdo(err::ObjectOpen, kConnectionSource);
    mode_ = mode;
}

void Connection::setCursorLocation(int32_t location) {
    if (location != adUseClient && location != adUseServer && location != 1)
        raiseAdo(err::InvalidArgument, kConnectionSource);
    cursorLocation_ = location;
}

void Connection::setProvider(const std::string& provider) {
    if (connection_) raiseAdo(err::ObjectOpen, kConnectionSource);
    provider_ = provider;
}

// Both tests are needed: connection_ can still be set after a server has cut the connection, and
// only the connection object knows that.
bool Connection::isOpen() const { return connection_ != nullptr && connection_->isOpen(); }

int32_t Connection::state() const { return isOpen() ? adStateOpen : adStateClosed; }

int32_t Connection::isolationLevel() const { return adXactReadCommitted; }

// Two different refusals: without a connection the error says so, while a server connection has no
// database file to hand out and reports the feature as not available.
sqldb::Database& Connection::database() const {
    if (!connection_) raiseAdo(err::InvalidConnection, kConnectionSource);
    if (!db_) raiseAdo(err::FeatureNotAvailable, kConnectionSource);
    return *db_;
}

sqldb::DbConnection& Connection::connection() const {
    if (!connection_) raiseAdo(err::InvalidConnection, kConnectionSource);
    return *connection_;
}

// The executor is kept for later opens as well, as openDatabase passes it to each connection it
// makes.
void Connection::setExecutor(std::shared_ptr<sqldb::Executor> executor) {
    executor_ = std::move(executor);
    if (connection_) connection_->setExecutor(executor_);
}

void Connection::open(std::optional<std::string> text, std::optional<std::string> userId,
                      std::optional<std::string> password, std::optional<int32_t> options) {
    // An open connection is refused, but one that was cut is closed here so that its remains do
    // not stay beside the new one.
    if (isOpen()) raiseAdo(err::ObjectOpen, kConnectionSource);
    if (connection_) close();  // what a server cut goes first
    // A missing or empty text leaves the string set earlier in use. A given one replaces it even
    // if the opening then fails.
    if (text && !text->empty()) connectionString_ = *text;
    errors_->clear();
    openDatabase(connectionString_, userId, password);
    // What runs on the open database directly, not through a command, waits
    // for another writer no longer than a command does.
    applyTimeout(-1);
}

// Works out which file a connection string would open for writing, without opening it. A server's
// string, one without a provider, one in read mode and one that names no catalogue or path all
// give no file. Unlike openDatabase it cannot fall back on a Provider property, since it sees the
// string alone.
std::optional<std::string> databaseFileOf(std::string_view connectionString) {
    try {
        if (serverParametersOf(connectionString)) return std::nullopt;
    } catch (const sqldb::DbError&) {
        return std::nullopt;  // a server's string, unreadable: no file either
    }
    ConnectionString cs(connectionString);
    auto provider = cs.get({"Provider"});
    if (!provider) return std::nullopt;
    // A Mode given as a word or as a number is understood in the same way as when the connection
    // is opened.
    if (auto mode = cs.get({"Mode"}); mode && modeNamed(*mode) == adModeRead) return std::nullopt;
    if (startsWithNoCase(*provider, "SQLOLEDB") || startsWithNoCase(*provider, "SQLNCLI") ||
        startsWithNoCase(*provider, "MSOLEDBSQL")) {
        std::string catalog = cs.value({"Initial Catalog", "Database"});
        if (sqldb::trimBlanks(catalog).empty()) return std::nullopt;
        return catalogFile(cs.value({"Data Source", "Server", "Address", "Addr", "Network Address"}), catalog);
    }
    if (startsWithNoCase(*provider, "SQLite") || startsWithNoCase(*provider, "Microsoft.Jet.OLEDB") ||
        startsWithNoCase(*provider, "Microsoft.ACE.OLEDB")) {
        std::string path = cs.value({"Data Source", "DBQ", "Database"});
        if (path.empty()) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

// Tries the string as a server's first, and only then as a file's, choosing the file by the
// provider. The members that mark the connection as open are set last, once the connection object
// exists, so a failure leaves the connection closed.
void Connection::openDatabase(const std::string& text, const std::optional<std::string>& userId,
                              const std::optional<std::string>& password) {
    // A string that names a PostgreSQL server must never open a file of the
    // same name instead: the work would go to the wrong database.
    std::optional<sqldb::PgConnection::Parameters> server;
    try {
        server = serverParametersOf(text);
    } catch (const sqldb::DbError& e) {
        // A server string that cannot be read ends the opening here instead of falling through to
        // the file branch.
        loginFailed(*errors_, e.message(), 0);
    }
    if (server) {
        // The login given to Open wins over the string's. The parameters
        // (and the password in them) go with the connection, which forgets
        // the password once connected.
        if (userId && !userId->empty()) server->user = *userId;
        if (password && !password->empty()) server->password = *password;
        // A timeout written in the string wins; the ConnectionTimeout property counts only when
        // the string has none and the property is above zero.
        if (!ConnectionString(text).get({"Connect Timeout", "Connection Timeout", "Timeout"}) && connectionTimeout_ > 0)
            server->connectTimeoutSeconds = connectionTimeout_;
        std::shared_ptr<sqldb::PgConnection> pg;
        try {
            pg = std::make_shared<sqldb::PgConnection>(*server);
        } catch (const sqldb::DbError& e) {
            loginFailed(*errors_, e.message(), e.nativeError());
        }
        ConnectionString cs(text);
        persistSecurityInfo_ = cs.flag({"Persist Security Info"});
        if (auto provider = cs.get({"Provider"})) provider_ = *provider;
        catalog_ = server->database;
        server_ = server->host;
        if (executor_) pg->setExecutor(executor_);
        serverDb_ = std::move(pg);
        // serverDb_ owns the connection and connection_ only points at it, so the two must be set
        // and cleared together.
        connection_ = serverDb_.get();
        fillProperties();
        return;
    }
    ConnectionString cs(text);
    auto provider = cs.get({"Provider"});
    // The provider in the string wins over the Provider property, which may have been set before
    // the opening.
    std::string prov = provider ? *provider : provider_;
    persistSecurityInfo_ = cs.flag({"Persist Security Info"});
    // A Mode in the string replaces the Mode property; without one the property decides whether
    // the file is opened for reading only.
    if (auto mode = cs.get({"Mode"})) mode_ = modeNamed(*mode);
    sqldb::Database::Options options;
    std::string path;
    sqldb::Database::CatalogResolver resolver;
    std::string catalog;
    if (startsWithNoCase(prov, "SQLOLEDB") || startsWithNoCase(prov, "SQLNCLI") ||
        startsWithNoCase(prov, "MSOLEDBSQL")) {
        std::string server = cs.value({"Data Source", "Server", "Address", "Addr", "Network Address"});
        catalog = cs.value({"Initial Catalog", "Database"});
        if (sqldb::trimBlanks(catalog).empty())
            loginFailed(*errors_, "Cannot open a database: the connection names no catalogue (Initial Catalog).", 4060);
        path = catalogFile(server, catalog);
        // The catalogue must already have its file. A missing one is reported as a failed login,
        // in the form SQL Server gives, and nothing is created.
        if (!fileExists(path))
            loginFailed(*errors_, "Cannot open database \"" + catalog + "\" requested by the login. The login failed.",
                        4060);
        options.create = false;
        server_ = server;
        // The resolver finds the files of other catalogues named in a text. It is kept by the
        // database after this method returns, so it holds its own copy of the server name.
        resolver = [server](std::string_view name) -> std::optional<std::string> {
            auto file = catalogFile(server, name);
            if (!fileExists(file)) return std::nullopt;
            return file;
        };
    } else if (startsWithNoCase(prov, "SQLite") || startsWithNoCase(prov, "Microsoft.Jet.OLEDB") ||
               startsWithNoCase(prov, "Microsoft.ACE.OLEDB")) {
        path = cs.value({"Data Source", "DBQ", "Database"});
        if (path.empty()) loginFailed(*errors_, "The connection names no database file (Data Source).", 0);
        // Only the SQLite provider may create a missing file. For Jet and ACE a path that does not
        // exist is an error.
        bool createFile = startsWithNoCase(prov, "SQLite");
        options.create = createFile;
        if (!createFile && !fileExists(path)) loginFailed(*errors_, "Could not find file '" + path + "'.", 0);
        std::string dir = directoryOf(path);
        // Other catalogues are files beside the opened one: with /data/shop.db open, Archive is
        // looked for as /data/Archive.db, provided safeFileName leaves the name as it is.
        resolver = [dir](std::string_view name) -> std::optional<std::string> {
            auto file = dir + "/" + safeFileName(name) + ".db";
            if (!fileExists(file)) return std::nullopt;
            return file;
        };
    } else {
        raiseAdo(err::ProviderNotFound, kConnectionSource);
    }
    // This comes after the checks that the file exists, because they need the plain path and not a
    // URI. The resolver is wrapped too, so that other catalogues reached through this connection
    // are opened for reading only as well.
    if (mode_ == adModeRead) {
        options.readOnly = true;
        path = readOnlyUri(path);
        resolver = [found = std::move(resolver)](std::string_view name) -> std::optional<std::string> {
            auto file = found(name);
            if (file) file = readOnlyUri(*file);
            return file;
        };
    }
    std::shared_ptr<sqldb::Database> db;
    try {
        db = std::make_shared<sqldb::Database>(path, options);
    } catch (const sqldb::DbError& e) {
        // None of the members below has been set yet, so the connection stays closed after this
        // error.
        raiseDbError(e, errors_.get());
    }
    db->setCatalogResolver(std::move(resolver));
    if (!catalog.empty()) db->setCatalogName(catalog);
    if (executor_) db->setExecutor(executor_);
    // Stores the provider really used, so the property is right even when the string named it.
    provider_ = prov;
    catalog_ = catalog;
    db_ = std::move(db);
    connection_ = db_.get();
    fillProperties();
}

void Connection::fillProperties() {
    // The provider's facts, as the data source reads them. The function
    // masks are those of the ODBC/OLE DB definitions for what T-SQL texts
    // may call through the engine.
    constexpr int32_t numeric = 0x1 | 0x20 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x4000 | 0x10000 | 0x20000 |
                                0x80000 | 0x100000 | 0x400000;
    constexpr int32_t string = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 |
                               0x2000 | 0x4000 | 0x40000;
    constexpr int32_t system = 0x2 | 0x4;
    constexpr int32_t timeDate = 0x1 | 0x2 | 0x4 | 0x20 | 0x100 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000;
    // Emptied first, so that opening again does not list the properties twice.
    properties_->clear();
    if (serverDb_) {
        const int version = serverDb_->serverVersion();
        properties_->add("DBMS Name", automation::Variant("PostgreSQL"), adBSTR);
        // The server's version number carries the major part in the ten-thousands: 150004 gives 15
        // and 4, shown as 15.4.
        properties_->add("DBMS Version",
                         automation::Variant(std::to_string(version / 10000) + "." + std::to_string(version % 10000)),
                         adBSTR);
    } else {
        properties_->add("DBMS Name", automation::Variant("SQLite"), adBSTR);
        properties_->add("DBMS Version", automation::Variant(std::string(sqlite3_libversion())), adBSTR);
    }
    properties_->add("Multiple Results", automation::Variant(int32_t(1)), adInteger);
    properties_->add("Like Escape Clause", automation::Variant("Y"), adBSTR);
    properties_->add("Integrity Enhancement Facility", automation::Variant(true), adBoolean);
    properties_->add("Numeric Functions", automation::Variant(numeric), adInteger);
    properties_->add("String Functions", automation::Variant(string), adInteger);
    properties_->add("System Functions", automation::Variant(system), adInteger);
    properties_->add("Time/Date Functions", automation::Variant(timeDate), adInteger);
    properties_->add("Provider Name", automation::Variant(std::string(kProviderSource)), adBSTR);
    properties_->add("Current Catalog", automation::Variant(catalog_), adBSTR);
    properties_->add("Server Name", automation::Variant(server_), adBSTR);
}

void Connection::close() {
    if (!connection_) raiseAdo(err::ObjectClosed, kConnectionSource);
    // Both owners are moved into locals and the members cleared before anything is closed, so the
    // object already counts as closed if closing throws.
    auto db = std::move(db_);
    auto server = std::move(serverDb_);
    db_.reset();
    serverDb_.reset();
    // Has to be cleared along with the owners, or it would point at a destroyed object.
    connection_ = nullptr;
    // Whatever was not committed is lost with the connection, so the transaction is reported as
    // ended without a commit.
    automation::transactionEnded(this, false);
    if (db) db->close();
    if (server) server->close();
    properties_->clear();
}

// Sets how long the database waits for a lock and returns the time limit for the whole command.
// With 30 seconds and a lock wait of 5, the wait is 5 and the limit 30. With 0 and no lock wait,
// the wait is ten minutes and the returned limit is zero. connection_ must be set.
std::chrono::milliseconds Connection::applyTimeout(int32_t seconds) {
    if (seconds < 0) seconds = commandTimeout_;
    // The wait for another writer is part of the command's time; without a
    // limit it still ends after ten minutes rather than never.
    std::chrono::milliseconds limit = std::chrono::seconds(seconds);
    std::chrono::milliseconds wait = seconds == 0 ? std::chrono::minutes(10) : limit;
    // The lock wait can only shorten the time: a setting of 60 does not stretch a command of 30
    // seconds.
    if (lockWait_ > 0) wait = std::min<std::chrono::milliseconds>(wait, std::chrono::seconds(lockWait_));
    connection_->setBusyTimeout(wait);
    return limit;
}

// Errors from the command before are cleared first, so afterwards the collection describes this
// command alone.
sqldb::BatchResult Connection::run(std::string_view text, std::span<const sqldb::Value> params,
                                   int32_t timeoutSeconds) {
    auto& conn = connection();
    errors_->clear();
    // The waits are set as the argument is evaluated, before the deadline starts, and the deadline
    // lasts until the method returns.
    sqldb::Deadline limit(conn, applyTimeout(timeoutSeconds));
    sqldb::BatchResult result = guardCommand(errors_.get(), [&] { return conn.execute(text, params); });
    // Messages of a text that succeeded join the Errors collection without being raised. SQL state
    // 01000 marks them as warnings.
    for (const auto& m : result.messages) {
        Error::Info info;
        info.source = std::string(kProviderSource);
        info.description = m;
        info.sqlState = "01000";
        errors_->add(std::move(info));
    }
    return result;
}

// Raises only when the column that parameter index goes into refuses the value. Without an
// executor, without a known column, or when the column accepts it, the method returns quietly and
// the caller raises its own error.
void Connection::refuseAsItsColumn(std::string_view text, std::size_t index, const automation::Variant& value) {
    auto& conn = connection();
    auto executor = conn.executor();
    if (!executor) return;
    const auto column = executor->parameterColumn(conn, text, index);
    if (!column) return;
    try {
        // The value is converted as a plain variant, without the parameter's declared type, so
        // that the column's rule alone decides.
        sqldb::checkStoredValue(storeValue(value, adVariant), *column);
    } catch (const sqldb::DbError& e) {
        raiseDbError(e, errors_.get());
    }
}

sqldb::ProcedureCall Connection::callProcedure(std::string_view name, std::span<const sqldb::ProcedureArgument> args,
                                               int32_t timeoutSeconds) {
    auto& conn = connection();
    errors_->clear();
    sqldb::Deadline limit(conn, applyTimeout(timeoutSeconds));
    return guardCommand(errors_.get(), [&] {
        // The procedure runs here, on the client, over this connection: its
        // work joins the caller's transaction on either backend.
        if (db_) db_->refreshRegisteredFunctions();
        return sqldb::ProcedureRegistry::instance().invoke(conn, name, args);
    });
}

std::shared_ptr<Recordset> Connection::execute(std::string_view text, int64_t* recordsAffected, int32_t options) {
    // Called only for its check: a closed connection is refused before the options are looked at.
    connection();
    // Keeps the bits that name the kind of command and drops the others. For adCmdTable with
    // adExecuteNoRecords, 2 + 128 = 130, this leaves 2. Negative options mean plain text.
    int32_t kind = options < 0 ? adCmdText : (options & 0x0F) | (options & (adCmdFile | adCmdTableDirect));
    std::vector<sqldb::StatementResult> results;
    // Stays at -1 for a stored procedure, whose call reports no count here.
    int64_t affected = -1;
    if (kind & adCmdStoredProc) {
        auto call = callProcedure(text, {});
        // Each result set is wrapped as a statement result, so both branches hand the same shape
        // to Recordset::fromResults.
        for (auto& rs : call.resultSets) {
            sqldb::StatementResult r;
            r.resultSet = std::move(rs);
            results.push_back(std::move(r));
        }
    } else {
        std::string sql(text);
        if ((kind & adCmdTable) || (kind & adCmdTableDirect)) sql = selectAllFrom(sql);
        auto batch = run(sql);
        affected = batch.recordsAffected();
        results = std::move(batch.results);
    }
    if (recordsAffected) *recordsAffected = affected;
    // The text has already run; only the Recordset is left out.
    if (options >= 0 && (options & adExecuteNoRecords)) return nullptr;
    // A connection made on the stack by C++ code hands out recordsets without one.
    auto owner = std::dynamic_pointer_cast<Connection>(weak_from_this().lock());
    return Recordset::fromResults(std::move(owner), std::move(results), std::string(text), cursorLocation_);
}

automation::Variant Connection::executeLate(const std::string& text, automation::Variant& recordsAffected,
                                            std::optional<int32_t> options) {
    int64_t affected = -1;
    auto rs = execute(text, &affected, options.value_or(-1));
    // The count is handed back as a 32-bit number where it fits, and as a 64-bit one where it does
    // not.
    recordsAffected = affected >= INT32_MIN && affected <= INT32_MAX
                          ? automation::Variant(static_cast<int32_t>(affected))
                          : automation::Variant(static_cast<long long>(affected));
    if (!rs) return automation::Variant::nothing();
    return automation::Variant(rs);
}

// Calls can nest: the returned level is 1 for the outermost transaction and grows with each
// further one. Only level 1 is reported to the automation layer, as a commit at a deeper level
// does not end the work.
int32_t Connection::beginTrans() {
    auto& db = connection();
    errors_->clear();
    // Its wait for another writer is bounded as a command's is, not by
    // whatever command ran last.
    applyTimeout(-1);
    guardDb(errors_.get(), [&] { db.beginTransaction(); });
    // A stop asked from outside tells whether a save was in flight (automation/StopRequest.h).
    // Counted once the write lock is held: a wait for it is told as a wait.
    if (db.transactionLevel() == 1) db.whenWriteLockTaken([owner = this] { automation::transactionBegun(owner); });
    return db.transactionLevel();
}

void Connection::commitTrans() {
    auto& db = connection();
    errors_->clear();
    guardDb(errors_.get(), [&] { db.commitTransaction(); });
    // An inner commit only lowers the level, so the end is reported when it reaches zero. If the
    // commit fails, the guard above raises first and the transaction still counts as begun.
    if (db.transactionLevel() == 0) automation::transactionEnded(this, true);
}

void Connection::rollbackTrans() {
    auto& db = connection();
    errors_->clear();
    guardDb(errors_.get(), [&] { db.rollbackTransaction(); });
    // Reported whatever the level is, unlike in commitTrans.
    automation::transactionEnded(this, false);
}

// Built on the first call and shared by all connections. Execute is bound to executeLate, which
// takes the count as a Variant, while C++ callers use execute itself.
const automation::ClassInfo& Connection::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Connection>("Connection", [](auto& c) {
        c.property("ConnectionString", &Connection::connectionString, &Connection::setConnectionString).asDefault();
        c.method("Open", &Connection::open);
        c.method("Close", &Connection::close);
        c.method("Execute", &Connection::executeLate);
        c.method("BeginTrans", &Connection::beginTrans);
        c.method("CommitTrans", &Connection::commitTrans);
        c.method("RollbackTrans", &Connection::rollbackTrans);
        c.method("Cancel", &Connection::cancel);
        c.property("State", &Connection::state);
        c.property("CommandTimeout", &Connection::commandTimeout, &Connection::setCommandTimeout);
        c.property("ConnectionTimeout", &Connection::connectionTimeout, &Connection::setConnectionTimeout);
        c.property("CursorLocation", &Connection::cursorLocation, &Connection::setCursorLocation);
        c.property("Provider", &Connection::provider, &Connection::setProvider);
        c.property("Version", &Connection::version);
        c.property("DefaultDatabase", &Connection::defaultDatabase);
        c.property("IsolationLevel", &Connection::isolationLevel, &Connection::setIsolationLevel);
        c.property("Mode", &Connection::mode, &Connection::setMode);
        c.property("Attributes", &Connection::attributes, &Connection::setAttributes);
        c.property("Errors", &Connection::errors);
        c.property("Properties", &Connection::properties);
    });
    return info;
}

}  // namespace ado
