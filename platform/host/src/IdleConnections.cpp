#include "host/IdleConnections.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "DatabaseFileKey.h"
#include "ado/Connection.h"
#include "ado/DatabaseFile.h"
#include "sqldb/Database.h"

namespace host {
namespace {

struct Published {
    std::string fileKey;
    std::string path;  // as the connection names its file: a reopened connection names another
    std::weak_ptr<ado::Connection> connection;
};

// Set when this thread's list is destroyed: connections closed after it (by
// objects destroyed at exit) have nothing left to withdraw from.
thread_local bool threadListGone = false;

struct ThreadConnections {
    pid_t process = 0;
    std::vector<Published> published;
    ~ThreadConnections() { threadListGone = true; }
};

thread_local ThreadConnections threadConnections;

// The list of this thread in this process, or nullptr once the thread's list
// is gone. One inherited across a fork belongs to the parent (only weak
// references: nothing is closed).
std::vector<Published>* published() {
    if (threadListGone) return nullptr;
    if (threadConnections.process != ::getpid()) {
        threadConnections.published.clear();
        threadConnections.process = ::getpid();
    }
    return &threadConnections.published;
}

void forget(const std::shared_ptr<ado::Connection>& connection) {
    if (auto* list = published())
        std::erase_if(*list, [&](const Published& p) {
            auto held = p.connection.lock();
            return !held || held == connection;
        });
}

}  // namespace

void IdleConnections::publish(const std::shared_ptr<ado::Connection>& connection) {
    if (!connection || !connection->isOpen()) return;
    // A read-only connection or one to a server has no file to write a row to.
    if (!ado::databaseFileOf(connection->connectionString())) return;
    forget(connection);
    auto* list = published();
    if (!list) return;
    const std::string path = connection->database().path();
    list->push_back(Published{databaseFileKey(path), path, connection});
}

void IdleConnections::withdraw(const std::shared_ptr<ado::Connection>& connection) { forget(connection); }

std::shared_ptr<ado::Connection> IdleConnections::find(const std::string& databaseFile) {
    auto* list = published();
    if (!list || list->empty()) return nullptr;
    // The path as the caller names it is most often the connection's own:
    // then the file system is not asked for the canonical one.
    std::optional<std::string> key;
    for (const auto& p : *list) {
        if (p.path != databaseFile) {
            if (!key) key = databaseFileKey(databaseFile);
            if (p.fileKey != *key) continue;
        }
        auto held = p.connection.lock();
        if (held && held->isOpen() && held->database().path() == p.path && !held->database().inTransaction())
            return held;
    }
    return nullptr;
}

}  // namespace host
