#pragma once
// SQLite lets one connection at a time write to a database file. While a
// unit of work of this process holds an account set's write transaction, a
// host service that opened a second connection to write (a log row, a new
// number) would wait for a lock that cannot be released while this very
// thread waits. So a unit publishes its connection here while its
// transaction is open, and the host services that write to the same file
// meanwhile run their statements on it, inside the unit's transaction.
#include <memory>
#include <string>

namespace ado {
class Connection;
}

namespace host {

class WriterConnections {
public:
    // The connection holds the write transaction of its database file.
    static void publish(const std::shared_ptr<ado::Connection>& connection);
    // Its transaction ended (committed or rolled back).
    static void withdraw(const std::shared_ptr<ado::Connection>& connection);
    // The connection of this process that holds the file's write transaction
    // now, or nullptr.
    static std::shared_ptr<ado::Connection> find(const std::string& databaseFile);
};

}  // namespace host
