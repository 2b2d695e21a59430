/*
 * Opens a connection to the account-control database for each operation, runs the work on it and
 * closes it when the operation ends. Building the connect string also records the server's name
 * and address in the object, and GetAccountProp later uses them to rewrite an account's connect
 * string. The server name, the flag that the schema upgrade has run and the account properties
 * pass through the process-wide cache. SQL itself is run by RunSelectSql and RunSqlCommand.
 */
#include "LocalDBSvc.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "DBHelper.h"
#include "DefaultSource.h"
#include "GlobalState.h"
#include "Logger.h"
#include "ServerShared.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/DataFolder.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/StringTools.h"
#include "vb/Strings.h"

namespace Sorvin123 {

using automation::Variant;

namespace {

using ado::adUseClient;

// Closes the operation's connection however the operation ends.
class ConnectionScope {
public:
    explicit ConnectionScope(std::shared_ptr<ado::Connection> cn) : cn_(std::move(cn)) {}
    // Runs on normal return and during an exception alike. An error from close() is swallowed,
    // because one leaving a destructor while another is in flight would end the process.
    ~ConnectionScope() {
        try {
            if (cn_ && cn_->isOpen()) cn_->close();
        } catch (...) {
            // A destructor: the connection goes with its last reference.
        }
    }
    ado::Connection& operator*() const { return *cn_; }

private:
    std::shared_ptr<ado::Connection> cn_;
};

}  // namespace

template <class F>
auto LocalDBSvc::withConnection(F&& work) {
    // The scope closes the connection after the work's result has been made, so a result must not
    // depend on an open connection; RunSelectSql detaches its recordsets for this reason.
    ConnectionScope cn(GetConnection());
    return work(*cn);
}

std::string LocalDBSvc::GetHostAddress(const std::string& hostName) {
    addrinfo hints{};
    // Restricts the lookup to IPv4, which is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // An empty name is refused before the resolver is asked. Every failure returns here, where
    // there is no result list to free.
    if (hostName.empty() || ::getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char text[INET_ADDRSTRLEN] = {};
    auto* address = reinterpret_cast<sockaddr_in*>(found->ai_addr);
    ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return text;
}

std::string LocalDBSvc::BuildConnectString() {
    std::string server = GetGlobalValue("DBServer", "{System}", Variant("")).toString();
    // This computer under any of its names is ".".
    if (vb::UCase(server) == vb::UCase(GetComputerNameText()) || server == GetLocalIP() || ado::isLocalServer(server))
        server = ".";
    serverName_ = server;
    // The local server needs no lookup. A name that does not resolve leaves the address empty, and
    // GetAccountProp checks for that before using it.
    serverAddress_ = server == "." ? "127.0.0.1" : GetHostAddress(server);
    std::string text = "Provider=SQLOLEDB.1;User ID=" + GetServerUser() + ";Password=" + GetServerPW() +
                       ";Data Source=DBSERVER;Initial Catalog=DBNAME";
    text = vb::Replace(text, "DBSERVER", serverName_);
    return vb::Replace(text, "DBNAME", "AcctCtl");
}

std::shared_ptr<ado::Connection> LocalDBSvc::GetConnection() {
    auto cn = std::make_shared<ado::Connection>();
    try {
        cn->setCursorLocation(adUseClient);
        // BuildConnectString sets serverName_ and serverAddress_ as a side effect, so both are
        // fresh after each connection.
        cn->open(BuildConnectString(), std::string(), std::string(), -1);
    } catch (...) {
        auto error = automation::TrapError(kDefaultSource);
        LogError("LocalDBSvc::GetConnection()", error);
        automation::RaiseAgain(error);
    }
    // The flag lives in the process-wide cache and is set after UpgradeDB returns. If UpgradeDB
    // raises, the flag stays unset and the next connection tries again. The upgrade is handed the
    // connection just opened, so it has no need to call GetConnection, which would lead back here.
    if (!GetGlobalValue("DbUpgraded", "{System}", Variant(false)).toBool()) {
        UpgradeDB(cn);
        SetGlobalValue("DbUpgraded", Variant(true), "{System}");
    }
    return cn;
}

// A profile's key and category are looked up and written as given: what the
// columns cannot hold matches nothing, and the write refuses it naming the
// field (参数键, 参数类别) instead of the parameter's own words.
std::string LocalDBSvc::ReadProfileValue(const std::string& key, const std::string& category,
                                         const std::string& fallback, ado::Connection& cn) {
    auto rs = RunSelectSql("Select * From t_ad_SystemProfile Where FKey=? and FCategory=?",
                           ParamList({MakeTextParam(0, key), MakeTextParam(0, category)}), cn);
    // The fallback stands for a missing row. A row that exists answers with its own FValue, even
    // when that is empty.
    if (IsEmptyRecordset(rs)) return fallback;
    return lumo::StringTools::instance()->valueOr(rs->value("FValue"), Variant("")).toString();
}

void LocalDBSvc::WriteProfileValue(const std::string& key, const std::string& category, const std::string& value,
                                   ado::Connection& cn) {
    auto rs = RunSelectSql("Select * From t_ad_SystemProfile Where FKey=? and FCategory=?",
                           ParamList({MakeTextParam(0, key), MakeTextParam(0, category)}), cn);
    // The value comes first because both statements below name FValue, FKey and FCategory in that
    // order, so one list serves the update and the insert.
    Variant params = ParamList({MakeTextParam(0, value), MakeTextParam(0, key), MakeTextParam(0, category)});
    if (!IsEmptyRecordset(rs))
        RunSqlCommand("Update t_ad_SystemProfile Set FValue=? where FKey=? and FCategory=?", params, cn);
    else RunSqlCommand("Insert Into t_ad_SystemProfile(FValue,FKey,FCategory) Values(?,?,?)", params, cn);
}

std::string LocalDBSvc::GetProfileFromDB(const std::string& key, const std::string& category,
                                         const std::string& fallback) {
    return withConnection([&](ado::Connection& cn) { return ReadProfileValue(key, category, fallback, cn); });
}

void LocalDBSvc::SetProfileToDB(const std::string& key, const std::string& category, const std::string& value) {
    withConnection([&](ado::Connection& cn) {
        WriteProfileValue(key, category, value, cn);
        return 0;
    });
}

std::shared_ptr<ado::Recordset> LocalDBSvc::RunLocalSelectSql(const std::string& sql, const Variant& params) {
    // The recordset comes back after its connection is closed; it stays readable because its rows
    // are held on the client side.
    return withConnection([&](ado::Connection& cn) { return RunSelectSql(sql, params, cn); });
}

int32_t LocalDBSvc::RunLocalSqlCommand(const std::string& sql, const Variant& params) {
    return withConnection([&](ado::Connection& cn) { return RunSqlCommand(sql, params, cn); });
}

Variant LocalDBSvc::RunLocalTransaction(const std::function<Variant(ado::Connection&)>& work) {
    auto connection = GetConnection();
    ConnectionScope cn(connection);
    // Declared after the connection scope, so it is destroyed before it: when the work raises, the
    // transaction ends while the connection is still open.
    host::WriteTransaction save(connection);
    Variant result = work(*cn);
    // Reached when the work returned normally; an exception skips it, and the changes are not
    // committed.
    save.commit();
    return result;
}

std::shared_ptr<ado::Recordset> LocalDBSvc::GetAccountInfo(int32_t acctId) {
    // The published name is used as it stands here, without the comparison against this computer's
    // names that BuildConnectString makes; an empty one becomes ".".
    std::string server = GetGlobalValue("DBServer", "{System}", Variant("")).toString();
    if (server.empty()) server = ".";
    // The server login is bound, never written into the statement's text.
    std::string sql =
        "select ? + a.FDBName as FConnectString,a.FDBType,a.FServer,? as FSysUser,? as FSysPwd,a.FNodeID,"
        "d.FDBMSName,d.FVersion from T_AD_XWACCOUNT_GL a,t_ad_dbtype d where a.FDBType = d.FTypeID and a.FAcctID = " +
        std::to_string(acctId);
    // Ends at "Initial Catalog=" so that the statement can append each account's FDBName: a
    // database named A1 gives "...;Initial Catalog=A1".
    std::string prefix = "Provider=SQLOLEDB.1;User ID=" + GetServerUser() + ";Password=" + GetServerPW() +
                         ";Data Source=" + server + ";Initial Catalog=";
    // The order follows the three "?" marks of the select list: connect prefix, FSysUser, FSysPwd.
    Variant params =
        ParamList({MakeParam(adVarWChar, 1000, Variant(prefix)), MakeParam(adVarWChar, 80, Variant(GetServerUser())),
                   MakeParam(adVarWChar, 80, Variant(GetServerPW()))});
    return withConnection([&](ado::Connection& cn) { return RunSelectSql(sql, params, cn); });
}

bool LocalDBSvc::GetAccountProp(int32_t acctId, std::string& dbmsName, std::string& version,
                                std::string& connectString) {
    // Must come before the test of serverName_ below: opening the connection for this query is
    // what fills in the server's name and address.
    auto rs = GetAccountInfo(acctId);
    // An unknown account leaves the three output arguments and the cache as they were.
    if (IsEmptyRecordset(rs)) return false;
    std::string connect = rs->value("FConnectString").toString();
    // Skipped for the local server and for a name that did not resolve; the connect string then
    // keeps the server as published.
    if (serverName_ != "." && !serverName_.empty() && !serverAddress_.empty()) {
        // A remote account-control server is named by its address.
        std::string trimmed = vb::Trim(connect);
        int32_t at = vb::InStr(trimmed, "Data Source=");
        if (at > 0) {
            // InStr counts from 1 and "Data Source=" has 12 characters. In "a;Data Source=S1;b" it
            // answers 3, so start is 2 + 12 = 14, the semicolon is found at 16 and the name is
            // "S1". Without a semicolon the name runs to the end of the text.
            size_t start = static_cast<size_t>(at - 1) + 12;
            size_t end = trimmed.find(';', start);
            std::string name =
                vb::Trim(trimmed.substr(start, end == std::string::npos ? std::string::npos : end - start));
            connect = vb::Replace(connect, "Data Source=" + name, "Data Source=" + serverAddress_);
        }
    }
    auto info = lumo::Dictionary::create();
    info->setItem("DBMSName", rs->value("FDBMSName"));
    info->setItem("Version", rs->value("FVersion"));
    info->setItem("ConnectString", Variant(connect));
    // Stored per account, for example under "AcctID7" in the category "AcctInfo", with the server
    // already replaced by its address. The output arguments are assigned afterwards, so a failed
    // store raises before they change.
    SetGlobalValue("AcctID" + std::to_string(acctId), Variant(info), "AcctInfo");
    dbmsName = rs->value("FDBMSName").toString();
    version = rs->value("FVersion").toString();
    connectString = connect;
    return true;
}

}  // namespace Sorvin123
