#include "host/WriterConnections.h"

#include <map>
#include <mutex>

#include "DatabaseFileKey.h"
#include "ado/Connection.h"
#include "sqldb/Database.h"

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

std::string fileOf(ado::Connection& connection) {
    return connection.isOpen() ? databaseFileKey(connection.database().path()) : std::string();
}

}  // namespace

void WriterConnections::publish(const std::shared_ptr<ado::Connection>& connection) {
    if (!connection || !connection->isOpen()) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.writers.emplace(fileOf(*connection), connection);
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

std::shared_ptr<ado::Connection> WriterConnections::find(const std::string& databaseFile) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto range = r.writers.equal_range(databaseFileKey(databaseFile));
    for (auto it = range.first; it != range.second; ++it) {
        auto held = it->second.lock();
        if (held && held->isOpen() && held->database().inTransaction()) return held;
    }
    return nullptr;
}

}  // namespace host
