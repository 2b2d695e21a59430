#include "host/WriterConnections.h"

#include <map>
#include <mutex>

#include "DatabaseFileKey.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "ado/DatabaseFile.h"
#include "ado/ServerConnectionString.h"
#include "automation/ErrorTrap.h"
#include "sqldb/Database.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"

namespace host {
namespace {

struct Registry {
    std::mutex mutex;
    std::multimap<std::string, std::weak_ptr<ado::Connection>> writers;
};

Registry& registry() {
    static Registry r;
    return r;
}

constexpr std::string_view kServerScheme = "postgresql://";

std::string serverName(const sqldb::PgConnection::Parameters& p) {
    return std::string(kServerScheme) + p.host + ":" + (p.port.empty() ? "5432" : p.port) + "/" + p.database;
}

// A file's path in the one spelling every connection to it shares; a
// server's name as it stands.
std::string canonicalName(const std::string& database) {
    return database.starts_with(kServerScheme) ? database : databaseFileKey(database);
}

}  // namespace

void WriterConnections::publish(const std::shared_ptr<ado::Connection>& connection) {
    if (!connection || !connection->isOpen()) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.writers.emplace(databaseOf(*connection), connection);
}

void WriterConnections::withdraw(const std::shared_ptr<ado::Connection>& connection) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto it = r.writers.begin(); it != r.writers.end();) {
        auto held = it->second.lock();
        if (!held || held == connection) it = r.writers.erase(it);
        else ++it;
    }
}

std::shared_ptr<ado::Connection> WriterConnections::find(const std::string& database) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto range = r.writers.equal_range(canonicalName(database));
    for (auto it = range.first; it != range.second; ++it) {
        auto held = it->second.lock();
        if (held && held->isOpen() && held->connection().inTransaction()) return held;
    }
    return nullptr;
}

std::optional<std::string> WriterConnections::databaseOf(std::string_view connectionString) {
    // Every log row asks with the login's string: the file it names is read
    // from it again only when the string, or the data folder a catalogue's
    // file is found in, is another.
    thread_local struct {
        std::string connectionString, folder;
        std::optional<std::string> file;
        bool read = false;
    } last;
    std::string folder = ado::dataDirectory();
    if (!last.read || last.connectionString != connectionString || last.folder != folder) {
        last.read = false;
        last.file = ado::databaseFileOf(connectionString);
        last.connectionString = std::string(connectionString);
        last.folder = std::move(folder);
        last.read = true;
    }
    if (last.file) return canonicalName(*last.file);
    try {
        if (auto server = ado::serverParametersOf(connectionString)) return serverName(*server);
    } catch (const sqldb::DbError&) {
        // Server parameters that do not read name no database here: opening
        // the connection tells what is wrong with them.
        automation::DropError(automation::Dropped::Probe);
    }
    return std::nullopt;
}

std::string WriterConnections::databaseOf(ado::Connection& connection) {
    if (!connection.isOpen()) return {};
    if (auto db = connection.databaseHandle()) return canonicalName(db->path());
    return databaseOf(connection.connectionString()).value_or(std::string());
}

}  // namespace host
