#pragma once
// A transaction state's connection as an ADO connection.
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
    void close() override { connection_->close(); }
    void execute(const std::string& sql) override;
    void setCursorLocation(int32_t location) override { connection_->setCursorLocation(location); }
    void beginTrans() override { connection_->beginTrans(); }
    void commitTrans() override { connection_->commitTrans(); }
    void rollbackTrans() override { connection_->rollbackTrans(); }
    automation::ObjectPtr object() override { return connection_; }

private:
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace ZarGlobal
