#pragma once
// What a transaction state needs of a database connection. The data source
// runs on ADO connections (AdoUnitConnection); tests may put a recording
// connection in their place to watch the statements of the state machine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "automation/Object.h"

namespace ZarGlobal {

class UnitConnection {
public:
    virtual ~UnitConnection() = default;

    virtual bool isOpen() const = 0;
    // Opens on the connection string.
    virtual void open(const std::string& connectString) = 0;
    // Seconds a statement may wait (for other writers among others); 0 no limit.
    virtual void setCommandTimeout(int32_t seconds) = 0;
    virtual void close() = 0;
    // Runs a statement and drops its result.
    virtual void execute(const std::string& sql) = 0;
    // 2 server side, 3 client side.
    virtual void setCursorLocation(int32_t location) = 0;
    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    // The connection object handed to the callers (an ADO connection).
    virtual automation::ObjectPtr object() = 0;
};

using UnitConnectionFactory = std::function<std::shared_ptr<UnitConnection>()>;

}  // namespace ZarGlobal
