/*
 * Forwards each step to the ADO connection and keeps the host's two connection registries in step
 * with it. Publishing follows a successful open or begin, so a failed one leaves nothing
 * published.
 */
#include "AdoUnitConnection.h"

#include "ado/Recordset.h"
#include "host/IdleConnections.h"
#include "host/WriterConnections.h"

namespace ZarGlobal {

void AdoUnitConnection::open(const std::string& connectString) {
    connection_->setConnectionString(connectString);
    connection_->open(std::nullopt, std::string(), std::string());
    host::IdleConnections::publish(connection_);
}

// The result is dropped: no recordset is made for it.
void AdoUnitConnection::execute(const std::string& sql) { connection_->run(sql); }

// Withdrawn from both registries first, so neither offers a connection that is being closed.
void AdoUnitConnection::close() {
    host::WriterConnections::withdraw(connection_);
    host::IdleConnections::withdraw(connection_);
    connection_->close();
}

void AdoUnitConnection::beginTrans() {
    connection_->beginTrans();
    host::WriterConnections::publish(connection_);
}

// If the commit throws, the connection stays published as the writer until rollbackTrans or close
// withdraws it.
void AdoUnitConnection::commitTrans() {
    connection_->commitTrans();
    host::WriterConnections::withdraw(connection_);
}

// Withdrawn before the rollback, so even a failing rollback leaves no writer published.
void AdoUnitConnection::rollbackTrans() {
    host::WriterConnections::withdraw(connection_);
    connection_->rollbackTrans();
}

}  // namespace ZarGlobal
