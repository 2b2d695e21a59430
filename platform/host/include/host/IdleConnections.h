#pragma once
// A middle tier keeps its connection to an account set open from call to
// call. A host service that writes a row to the same file through a second
// connection (the log services do, after every save of a window) costs far
// more than the row: SQLite takes a commit on one connection as a change of
// the whole file for every other one, so each of the two drops all the
// pages it had cached and reads them again on its next statement. So a
// connection kept open is published here, and such a service writes its
// row on it, as a transaction of its own, while no transaction is open on it.
//
//   host::IdleConnections::publish(connection);   // after opening it
//   auto cn = host::IdleConnections::find(file);  // the log service
//   host::IdleConnections::withdraw(connection);  // before closing it
//
// Per thread: only the thread that published a connection finds it, since a
// connection serves one thread at a time. Only connections that can write to
// an SQLite file are kept (not read-only ones, not those to a server); one
// closed or dropped meanwhile is never found, and a child process does not
// find its parent's.
#include <memory>
#include <string>

namespace ado {
class Connection;
}

namespace host {

class IdleConnections {
public:
    static void publish(const std::shared_ptr<ado::Connection>& connection);
    static void withdraw(const std::shared_ptr<ado::Connection>& connection);
    // A connection this thread published to the file (as ado::databaseFileOf
    // names it), still open to it and with no transaction open; or nullptr.
    static std::shared_ptr<ado::Connection> find(const std::string& databaseFile);
};

}  // namespace host
