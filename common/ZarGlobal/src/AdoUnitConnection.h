#pragma once
// A transaction state's connection as an ADO connection. While its
// transaction is open the connection is published as the writer of its
// database file, so that host services that write to the same file meanwhile
// join the unit instead of waiting for its lock; while it is open at all, as
// one that a host service writing a row on this thread outside any unit uses
// rather than a connection of its own (see host/IdleConnections.h).
#include <memory>

#include "ZarGlobal/UnitConnection.h"
#include "ado/Connection.h"

namespace ZarGlobal {

class AdoUnitConnection : public UnitConnection {
public:
    AdoUnitConnection() : connection_(std::make_shared<ado::Connection>()) {}

    bool isOpen() const override { return connection_->isOpen(); }
    void open(const std::string& connectString) override;
    void setCommandTimeout(int32_t seconds) override { connection_->setCommandTimeout(seconds); }
    void close() override;
    void execute(const std::string& sql) override;
    void setCursorLocation(int32_t location) override { connection_->setCursorLocation(location); }
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    automation::ObjectPtr object() override { return connection_; }

private:
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace ZarGlobal
