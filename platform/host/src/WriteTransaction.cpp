#include "host/WriteTransaction.h"

#include "ado/Connection.h"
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

WriteTransaction::~WriteTransaction() { rollback(); }

void WriteTransaction::rollback() {
    if (!owns_ || done_) return;
    done_ = true;
    WriterConnections::withdraw(connection_);
    try {
        connection_->rollbackTrans();
    } catch (...) {
        // The connection tells its state at the next use.
    }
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
            // The commit's failure goes on; the connection tells its state at the next use.
        }
        throw;
    }
}

}  // namespace host
