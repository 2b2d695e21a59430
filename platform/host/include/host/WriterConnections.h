#pragma once
// One connection at a time writes to an account set: SQLite's write lock
// of the file, and on a PostgreSQL server the write lock of the database
// that writing units take. While a unit of work of this process holds an
// account set's write transaction, a host service that opened a second
// connection to write (a log row, a new number) would wait for a lock that
// cannot be released while this very thread waits. So a unit publishes its
// connection here while its transaction is open, and the host services that
// write to the same database meanwhile run their statements on it, inside
// the unit's transaction.
//
// Databases are told apart by name: a file's canonical path, a server's
// database as "postgresql://host:port/database" (whatever login reaches it).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    // The connection of this process that holds the database's write
    // transaction now, or nullptr. database: a file's path or a name that
    // databaseOf gave.
    static std::shared_ptr<ado::Connection> find(const std::string& database);

    // The name of the database a connection string opens, found without
    // opening it; nothing for a read-only or unknown source, or a server
    // string that cannot be read.
    static std::optional<std::string> databaseOf(std::string_view connectionString);
    // The name of the database an open connection holds ("" when closed).
    static std::string databaseOf(ado::Connection& connection);
};

}  // namespace host
