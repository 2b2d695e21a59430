#pragma once
// One save of a member tier as one transaction on the data source's
// connection, also for the classes that declare no TransMode (VIPMaintain,
// CheckMaintain, ConfigMaintain) and for objects created plainly, which the
// call monitor does not turn into units of work.
//
//     auto connection = dataSource().connection();
//     SaveTransaction save(connection);   // BEGIN IMMEDIATE, unless a unit's transaction is open
//     ... statements, follow-up writes, the operation log ...
//     save.commit();                      // an own transaction is committed here
//
// When the connection already runs in a transaction (a unit of work of the
// call monitor, an enclosing save), the save joins it: the enclosing unit
// commits or rolls back, as its marks say. Otherwise the save begins its own
// write transaction at once, so that what it reads afterwards is what it
// writes over, and publishes the connection while the transaction is open
// (host::WriterConnections), so that the host's log service writes the
// operation log inside it. A save that ends without commit() (an error
// left the block) rolls its own transaction back; nothing of it remains.
//
// Errors of BEGIN, COMMIT and ROLLBACK are those of the ADO layer; the
// destructor swallows a failing rollback (the connection reports its state
// at the next use).
#include <memory>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class SaveTransaction {
public:
    explicit SaveTransaction(std::shared_ptr<ado::Connection> connection);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Commits an own transaction; joined, it leaves the end to the enclosing unit.
    void commit();
    // Whether this save began the transaction itself.
    bool ownsTransaction() const { return owns_; }

private:
    std::shared_ptr<ado::Connection> connection_;
    bool owns_ = false;
    bool done_ = false;
};

}  // namespace QelMCardManage
