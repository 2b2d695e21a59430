#pragma once
// One bill's unit of work: a write transaction on the account set, published
// to the host's services while it is open, so that the bill's id, its
// number, its invoice's id and number and everything the bill's batch
// writes are taken and stored together or not at all. A unit that is not
// committed rolls back when it ends.
#include <memory>
#include <string>

namespace ado {
class Connection;
}

namespace QelBusinessExchange {

class BillUnit {
public:
    // Waits for another writer of the account set like any write does;
    // raises the database's error when the transaction cannot be begun.
    explicit BillUnit(const std::string& props);
    // On a connection the caller keeps open from bill to bill.
    explicit BillUnit(std::shared_ptr<ado::Connection> connection);
    ~BillUnit();
    BillUnit(const BillUnit&) = delete;
    BillUnit& operator=(const BillUnit&) = delete;

    void commit();

private:
    void end();
    std::shared_ptr<ado::Connection> connection_;
    bool open_ = false;
};

}  // namespace QelBusinessExchange
