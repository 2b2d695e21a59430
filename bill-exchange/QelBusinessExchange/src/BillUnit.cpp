/*
 * Ties a transaction to the life of an object: construction begins and publishes it, commit()
 * stores it, and destruction without a commit rolls it back.
 */
#include "BillUnit.h"

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/WriterConnections.h"

namespace QelBusinessExchange {

BillUnit::BillUnit(const std::string& props) : BillUnit(host::AccountSet::open(props)) {}

BillUnit::BillUnit(std::shared_ptr<ado::Connection> connection) : connection_(std::move(connection)) {
    connection_->beginTrans();
    open_ = true;
    // Published only once the transaction has begun, so no service is handed a connection without
    // one.
    host::WriterConnections::publish(connection_);
}

BillUnit::~BillUnit() {
    if (!open_) return;
    host::WriterConnections::withdraw(connection_);
    try {
        connection_->rollbackTrans();
    } catch (const automation::AutomationError&) {
        // A failed batch under XACT_ABORT has rolled the transaction back already.
    }
}

void BillUnit::commit() {
    host::WriterConnections::withdraw(connection_);
    // Cleared before the commit is tried, so that the destructor does not roll back a second time
    // when it fails.
    open_ = false;
    try {
        connection_->commitTrans();
    } catch (...) {
        try {
            connection_->rollbackTrans();
        } catch (const automation::AutomationError&) {}
        throw;
    }
}

}  // namespace QelBusinessExchange
