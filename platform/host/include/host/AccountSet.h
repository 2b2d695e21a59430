#pragma once
// How the host services reach the login's account set: the database that
// the "ConnectString" of the login properties names, through ADO and the
// T-SQL engine. Each call opens a connection of its own, unless a unit of
// work of this process holds the file's write transaction (see
// WriterConnections.h); then the unit's connection is used.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Variant.h"
#include "sqldb/BatchResult.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace host {

class AccountSet {
public:
    // Error 91 when the login properties hold no "ConnectString"; the
    // database layer's error when the account set cannot be opened.
    static std::shared_ptr<ado::Connection> open(std::string_view loginProperties);

    // The login properties string of this process (its shared property
    // "PropsString"); error 91 when nobody has logged in.
    static std::string currentLoginProperties();
    static std::shared_ptr<ado::Connection> openCurrent() { return open(currentLoginProperties()); }
};

// Runs one T-SQL text (one batch: all or nothing) with "?" parameters.
sqldb::BatchResult runSql(ado::Connection& connection, std::string_view sql,
                          const std::vector<sqldb::Value>& params = {});
// The first column of the first row of the last result set, or nothing.
std::optional<sqldb::Value> firstValue(ado::Connection& connection, std::string_view sql,
                                       const std::vector<sqldb::Value>& params = {});
// A client-side recordset over the last result set that a text returns
// (a closed recordset when it returns none).
std::shared_ptr<ado::Recordset> lastResultRecordset(const std::shared_ptr<ado::Connection>& connection,
                                                    std::string_view sql, const std::vector<sqldb::Value>& params = {});

// A Variant as a parameter value (dates as the engine's date text).
sqldb::Value toSqlValue(const automation::Variant& value);

}  // namespace host
