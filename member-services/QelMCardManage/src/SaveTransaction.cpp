#include "QelMCardManage/SaveTransaction.h"

#include "ado/Connection.h"
#include "host/WriterConnections.h"
#include "sqldb/Database.h"

namespace QelMCardManage {

SaveTransaction::SaveTransaction(std::shared_ptr<ado::Connection> connection) : connection_(std::move(connection)) {
    auto& db = connection_->database();
    if (db.transactionLevel() > 0 || db.inTransaction()) return;
    connection_->beginTrans();
    owns_ = true;
    host::WriterConnections::publish(connection_);
}

SaveTransaction::~SaveTransaction() {
    if (!owns_ || done_) return;
    host::WriterConnections::withdraw(connection_);
    try {
        connection_->rollbackTrans();
    } catch (...) {
        // The connection tells its state at the next use.
    }
}

void SaveTransaction::commit() {
    if (!owns_ || done_) return;
    done_ = true;
    host::WriterConnections::withdraw(connection_);
    try {
        connection_->commitTrans();
    } catch (...) {
        // A commit that fails leaves nothing of the save behind.
        try {
            connection_->rollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

}  // namespace QelMCardManage
