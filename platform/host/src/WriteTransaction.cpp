#include "host/WriteTransaction.h"

#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/WriterConnections.h"
#include "sqldb/DbConnection.h"

namespace host {

WriteTransaction::WriteTransaction(std::shared_ptr<ado::Connection> connection) : connection_(std::move(connection)) {
    auto& db = connection_->connection();
    if (db.transactionLevel() > 0 || db.inTransaction()) return;
    connection_->beginTrans();
    owns_ = true;
    WriterConnections::publish(connection_);
}

WriteTransaction::~WriteTransaction() {
    try {
        rollback();
    } catch (...) {
        // A destructor lets nothing go on: the connection tells its state at the next use.
    }
}

void WriteTransaction::rollback() {
    if (!owns_ || done_) return;
    done_ = true;
    WriterConnections::withdraw(connection_);
    // Called as a save fails, often by a handler that holds the save's
    // failure in Err: that stays.
    const auto failure = automation::Err().save();
    try {
        connection_->rollbackTrans();
    } catch (...) {
        // The connection tells its state at the next use; a stop of the session goes on.
        automation::DropError(automation::Dropped::Cleanup);
    }
    automation::Err().restore(failure);
}

void WriteTransaction::commit() {
    if (!owns_ || done_) return;
    done_ = true;
    WriterConnections::withdraw(connection_);
    try {
        connection_->commitTrans();
    } catch (...) {
        // A commit that fails leaves nothing of the save behind.
        try {
            connection_->rollbackTrans();
        } catch (...) {
            // The commit's failure goes on (but a stop of the session, which
            // goes on instead); the connection tells its state at the next use.
            automation::DropError(automation::Dropped::Cleanup);
        }
        throw;
    }
}

}  // namespace host
