#pragma once
// One writing call of a middle tier as one transaction on the data source's
// connection, also for classes that declare no TransMode and for objects
// created plainly, which the call monitor does not turn into units of work.
//
//     auto connection = dataSource().connection();
//     host::WriteTransaction save(connection);  // BEGIN IMMEDIATE, unless a transaction is open
//     ... statements, follow-up writes, the operation log ...
//     save.commit();                            // an own transaction is committed here
//
// It is the one guard of every write of the tree: a unit of work of a middle
// tier, a bill of the bill exchange on a connection of its own
// (WriteTransaction unit(AccountSet::open(props)); unit.connection() ...),
// the account-control service on its catalogue's connection.
//
// When the connection already runs in a transaction (a unit of work of the
// call monitor, an enclosing save), the save joins it: the enclosing unit
// commits or rolls back, as its marks say. Otherwise it begins its own write
// transaction at once, so that what it reads afterwards is what it writes
// over (a lock statement, a number taken), and publishes the connection while
// the transaction is open (WriterConnections), so that the host's services
// (log, numbers, credit) write inside it. Leaving without commit() (an error
// left the block) rolls an own transaction back; nothing of it remains.
//
// Errors of BEGIN, COMMIT and ROLLBACK are those of the ADO layer; a commit
// that fails is rolled back before its error goes on. rollback() lets a
// failing rollback go (the connection reports its state at the next use) and
// leaves Err as it was, but a stop of the session goes on; the destructor
// lets nothing go on.
#include <memory>

namespace ado {
class Connection;
}

namespace host {

class WriteTransaction {
public:
    explicit WriteTransaction(std::shared_ptr<ado::Connection> connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Commits an own transaction; joined, it leaves the end to the enclosing unit.
    void commit();
    // Rolls an own transaction back now (before a handler raises its error);
    // joined, it does nothing.
    void rollback();
    // Whether this save began the transaction itself.
    bool ownsTransaction() const { return owns_; }
    // The connection the save writes on; it lives as long as the save.
    const std::shared_ptr<ado::Connection>& connection() const { return connection_; }

private:
    std::shared_ptr<ado::Connection> connection_;
    bool owns_ = false;
    bool done_ = false;
};

}  // namespace host
