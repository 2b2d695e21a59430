#pragma once
// One writing call of HookBillSaveData as one transaction on the data
// source's connection: inside a unit of work that holds a transaction it
// joins that one (the unit commits or rolls back by its marks); otherwise,
// for an object created plainly, it begins its own write transaction at once
// (so the lock statement and the group number are taken under it) and
// publishes the connection while it is open, so that the host's credit
// service writes on it. Leaving without commit() rolls an own transaction back.
#include <memory>

namespace ado {
class Connection;
}

namespace QelMHookBill {

class HookTransaction {
public:
    explicit HookTransaction(std::shared_ptr<ado::Connection> connection);
    ~HookTransaction();
    HookTransaction(const HookTransaction&) = delete;
    HookTransaction& operator=(const HookTransaction&) = delete;

    void commit();
    // Rolls an own transaction back now (the handler does it before it raises).
    void rollback();

private:
    std::shared_ptr<ado::Connection> connection_;
    bool owns_ = false;
    bool done_ = false;
};

}  // namespace QelMHookBill
