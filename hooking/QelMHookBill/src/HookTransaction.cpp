/*
 * Ties a transaction to an object's lifetime: unless commit is called, the destructor rolls back.
 * If the connection is already in a transaction, nothing is begun and commit and rollback do
 * nothing, leaving the outcome to whoever began it.
 */
#include "HookTransaction.h"

#include "ado/Connection.h"
#include "host/WriterConnections.h"
#include "sqldb/Database.h"

namespace QelMHookBill {

HookTransaction::HookTransaction(std::shared_ptr<ado::Connection> connection) : connection_(std::move(connection)) {
    auto& db = connection_->database();
    if (db.transactionLevel() > 0 || db.inTransaction()) return;
    connection_->beginTrans();
    owns_ = true;
    host::WriterConnections::publish(connection_);
}

HookTransaction::~HookTransaction() { rollback(); }

void HookTransaction::rollback() {
    if (!owns_ || done_) return;
    done_ = true;
    host::WriterConnections::withdraw(connection_);
    try {
        connection_->rollbackTrans();
    } catch (...) {
        // The connection tells its state at the next use.
    }
}

void HookTransaction::commit() {
    if (!owns_ || done_) return;
    // Set before committing, so the destructor doesn't roll back again; a failed commit is rolled
    // back below and its own error rethrown.
    done_ = true;
    host::WriterConnections::withdraw(connection_);
    try {
        connection_->commitTrans();
    } catch (...) {
        try {
            connection_->rollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

}  // namespace QelMHookBill
