#pragma once
// The data source as the middle tiers use it: take the login properties
// string, mark the running unit of work failed or done, and get connections
// to the login's account set that belong to that unit.
//
// A writing member follows this pattern (a read-only one only SetComplete):
//     ds->setDsn(sDsn);
//     ds->setAbort();
//     auto cn = ds->connection();  ... statements ...
//     ds->setComplete();
// The statements of a unit whose last mark is SetComplete are committed when
// the call that opened the unit leaves; otherwise they are rolled back.
#include <cstdint>
#include <memory>
#include <string>

#include "host/IParseObject.h"

namespace ado {
class Connection;
}

namespace host {

class IDataSource {
public:
    virtual ~IDataSource() = default;

    virtual void setAbort() = 0;
    virtual void setComplete() = 0;
    // The parsed login properties; null before the first SetDsn.
    virtual std::shared_ptr<IParseObject> parseObject() const = 0;
    // Takes the login properties string. A string naming another account set
    // than the one in use raises error 100.
    virtual void setDsn(const std::string& loginProperties) = 0;
    virtual std::string connectString() const = 0;
    // Open on the login's account set and part of the running unit of work.
    virtual std::shared_ptr<ado::Connection> connection() = 0;
    // For read-only queries and report procedures; never waits on a writer.
    virtual std::shared_ptr<ado::Connection> readConnection() = 0;
    // Whether the account set offers the stored procedure.
    virtual bool procSupported(const std::string& procName) = 0;
    // The database type for an ADO data type; clamps `scale` to the type's
    // limits and fills `actualSize` and `bindType`. 0 when `precision` is
    // beyond the type's maximum.
    virtual int16_t getActualType(int32_t dataType, int32_t& precision, int16_t& scale, int32_t& actualSize,
                                  int16_t& bindType) = 0;
    // Whether the connection's error list holds a real error; raises it when asked.
    virtual bool hasADOError(ado::Connection& connection, bool raiseError) = 0;
};

}  // namespace host
