#include "host/HostLog.h"

#include <sqlite3.h>
#include <unistd.h>

#include <vector>

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/IdleConnections.h"
#include "host/LoginProperties.h"
#include "host/WriterConnections.h"
#include "sqldb/Database.h"
#include "system/ComputerName.h"
#include "system/LocalAddress.h"
#include "vb/Clock.h"

namespace host {
namespace {

// At most `n` characters (not bytes).
std::string cutToCharacters(const std::string& text, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == n) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// One connection per thread, kept from log row to log row (see logConnection).
struct KeptLogConnection {
    // Two shops' logins may read alike (the same catalogue and server, each
    // in its own data folder): the database the string opened tells them apart.
    std::string connectString, database;
    pid_t process = 0;
    std::shared_ptr<ado::Connection> connection;
};

thread_local KeptLogConnection keptLog;

// A connection inherited across a fork belongs to the parent: closing it
// here could checkpoint or unlock the parent's file, so the child only
// lets go of it (still reachable, so no leak is reported at exit).
void abandonInheritedLogConnection(std::shared_ptr<ado::Connection> connection) {
    static auto* abandoned = new std::vector<std::shared_ptr<ado::Connection>>();
    abandoned->push_back(std::move(connection));
}

// Whether the file a connection holds open is still the one its path names
// (not deleted, renamed or replaced since, as a restore or a test does):
// SQLite compares the two itself.
bool logFileStillThere(ado::Connection& connection) {
    auto file = connection.databaseHandle();
    if (!file) return true;  // a server's database: nothing to replace under the connection
    int moved = 0;
    if (sqlite3_file_control(file->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved == 0;
}

bool keptLogServes(const std::string& connectString, const std::string& database) {
    const KeptLogConnection& kept = keptLog;
    return kept.connection && kept.process == ::getpid() && kept.connectString == connectString &&
           kept.database == database && kept.connection->isOpen() && logFileStillThere(*kept.connection);
}

void forgetKeptLog() {
    if (keptLog.connection && keptLog.process != ::getpid())
        abandonInheritedLogConnection(std::move(keptLog.connection));
    keptLog = KeptLogConnection{};
}

// The connection the log services write a row through. While a unit of work
// of this process holds the account set's write transaction, the unit's
// connection (the row goes with the unit). Otherwise a connection this
// thread's middle tier keeps open on the account set with no transaction
// open (the row is its own transaction on it): a second connection's commit
// would make the tier's connection read again every page it had cached, and
// the other way round. Otherwise one connection per thread is kept from row
// to row for the account set last written to: opening a connection reads
// the whole schema, which cost more than the row itself when a window logs
// every save. The kept connection is opened afresh when the login names
// another account set, when its file was deleted or replaced, and in a
// child process (a connection never crosses a fork: the child leaves the
// parent's alone).
//
// Raises as AccountSet::open does. Not for read-only or unknown sources:
// those get a connection of their own each time.
std::shared_ptr<ado::Connection> logConnection(const LoginProperties& login, std::string_view loginProperties) {
    auto connectString = login.find(LoginProperties::ConnectString);
    auto database = connectString ? WriterConnections::databaseOf(*connectString) : std::nullopt;
    if (!database) return AccountSet::open(loginProperties);
    if (auto writer = WriterConnections::find(*database)) return writer;
    if (auto idle = IdleConnections::find(*database)) return idle;
    if (keptLogServes(*connectString, *database)) return keptLog.connection;
    forgetKeptLog();
    auto connection = AccountSet::open(loginProperties);
    // A unit that began meanwhile hands back its own connection: not kept.
    if (WriterConnections::find(*database) == connection) return connection;
    keptLog = KeptLogConnection{*connectString, *database, ::getpid(), connection};
    return connection;
}

// The login of the last row this thread logged, read once: a window logs
// every save with the same login properties.
const LoginProperties& loginOfLogRow(const std::string& propsString) {
    thread_local struct {
        bool read = false;
        std::string propsString;
        LoginProperties login;
    } last;
    if (!last.read || last.propsString != propsString) {
        last.read = false;
        last.login = LoginProperties::parse(propsString);
        last.propsString = propsString;
        last.read = true;
    }
    return last.login;
}

}  // namespace

void writeHostLog(const std::string& propsString, HostLogEntry entry) {
    const LoginProperties& login = loginOfLogRow(propsString);
    if (entry.machineName.empty() || entry.ipAddress.empty()) {
        entry.machineName = login.value(LoginProperties::MachineName);
        entry.ipAddress = login.value(LoginProperties::IP);
    }
    if (entry.machineName.empty()) entry.machineName = sys::computerName();
    if (entry.ipAddress.empty()) entry.ipAddress = sys::localIPv4Address();
    int32_t userId = 0;
    if (login.find(LoginProperties::UserID)) userId = login.userId();
    auto db = logConnection(login, propsString);
    runSql(*db,
           "insert into t_HostLog (FSource, FDate, FUserID, FFunctionID, FType, FDescription, FMachineName, "
           "FIPAddress) values (?, ?, ?, ?, ?, ?, ?, ?)",
           {entry.source, toSqlValue(automation::Variant(vb::Clock::instance().now())), userId,
            cutToCharacters(entry.functionId, 40), entry.type, cutToCharacters(entry.description, 1000),
            cutToCharacters(entry.machineName, 80), cutToCharacters(entry.ipAddress, 40)});
}

bool LogServer::writeLog(const std::string& propsString, const std::string& functionId, int32_t type,
                         const std::string& description, std::optional<std::string> machineName,
                         std::optional<std::string> ipAddress) {
    writeHostLog(propsString,
                 HostLogEntry{0, functionId, type, description, machineName.value_or(""), ipAddress.value_or("")});
    return true;
}

const automation::ClassInfo& LogServer::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<LogServer>(
        "LogServer", [](auto& c) { c.method("WriteLog", &LogServer::writeLog); });
    return info;
}

bool TransLog::writeLog(const std::string& functionId, int32_t type, const std::string& text,
                        const std::string& propsString) {
    writeHostLog(propsString, HostLogEntry{1, functionId, type, text, {}, {}});
    return true;
}

const automation::ClassInfo& TransLog::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<TransLog>("TransLog", [](auto& c) { c.method("WriteLog", &TransLog::writeLog); });
    return info;
}

void registerHostLogs() {
    auto& registry = automation::Registry::instance();
    registry.addClass<LogServer>("QelBasqBase.LogServer");
    registry.addClass<TransLog>("QelMSystem.TransLog");
}

}  // namespace host
