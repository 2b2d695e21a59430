#pragma once
// The one way into the account-control database "AcctCtl": builds the
// connect string from the server the process publishes ("DBServer" of the
// cache category "{System}") and the server login of the property bag,
// opens one connection per operation and closes it again, and brings the
// schema up to date the first time a process connects.
//
// The upgrade runs each step in a transaction of its own together with the
// write of its "Version", reading the version inside it: a failing step is
// logged and leaves nothing behind, the next process tries it again, and two
// processes connecting at the same moment never both run a step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace Sorvin123 {

class LocalDBSvc {
public:
    // The first IPv4 address of the name, dotted; empty when it does not resolve.
    std::string GetHostAddress(const std::string& hostName);
    // FConnectString (built from the server login and FDBName), FDBType,
    // FServer, FSysUser, FSysPwd (the server login), FNodeID, FDBMSName, FVersion.
    std::shared_ptr<ado::Recordset> GetAccountInfo(int32_t acctId);
    bool GetAccountProp(int32_t acctId, std::string& dbmsName, std::string& version, std::string& connectString);
    std::string GetProfileFromDB(const std::string& key, const std::string& category, const std::string& fallback);
    void SetProfileToDB(const std::string& key, const std::string& category, const std::string& value);
    std::shared_ptr<ado::Recordset> RunLocalSelectSql(const std::string& sql, const automation::Variant& params);
    int32_t RunLocalSqlCommand(const std::string& sql, const automation::Variant& params);
    automation::Variant RunLocalTransaction(const std::function<automation::Variant(ado::Connection&)>& work);
    std::shared_ptr<ado::Connection> GetConnection();
    void UpgradeDB(const std::shared_ptr<ado::Connection>& cn);
    // True when the script ran to its end; its statements stay in the
    // caller's transaction.
    bool UpdateTable(ado::Connection& cn, const std::string& versionText, int32_t resourceId);

    std::string BuildConnectString();
    const std::string& serverName() const { return serverName_; }
    const std::string& serverAddress() const { return serverAddress_; }

    static std::string ReadProfileValue(const std::string& key, const std::string& category,
                                        const std::string& fallback, ado::Connection& cn);
    static void WriteProfileValue(const std::string& key, const std::string& category, const std::string& value,
                                  ado::Connection& cn);

private:
    template <class F>
    auto withConnection(F&& work);

    std::string serverName_;
    std::string serverAddress_;
};

}  // namespace Sorvin123
