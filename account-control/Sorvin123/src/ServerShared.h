#pragma once
// Procedures the classes of the service share: the server login from the
// process-wide property bag, creating objects and opening connections with
// the service's settings, the login properties string of an account set,
// and small system queries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ado {
class Connection;
}

namespace Sorvin123 {

// The property bag's value for the key, else the default, else Empty
// (also when no bag is published).
automation::Variant GetAppProperty(std::string_view key,
                                   const automation::Variant& fallback = automation::Variant::missing());
// "ServerUser" and "ServerPW" of the bag: the database server's login.
std::string GetServerUser();
std::string GetServerPW();

// The new object, or nullptr; with `raise` the creation error is raised
// again with " - " and the identifier added to its description. Objects are
// always made on this computer.
automation::ObjectPtr SafeCreateObject(std::string_view progId, std::string_view server, bool raise);
// An open connection (client cursors, no command time limit, reading
// uncommitted rows), or nullptr; with `raise` the error is raised again.
std::shared_ptr<ado::Connection> OpenConnection(const std::string& connectString, bool raise);

// "ConnectString={...};UserName=...;UserID=...;DBMS Name=...;DBMS Version=...;
// SubID=...;AcctType=...;Setuptype=..." then ";Language=..." when given and,
// for each entry of `extra` (a Lumo dictionary or nullptr), key and value.
std::string BuildPropsString(const std::string& connectString, const std::string& userName, int32_t userId,
                             const std::string& dbmsName, const std::string& dbmsVersion, const std::string& subId,
                             const std::string& acctType, const std::string& setupType, const std::string& language,
                             const automation::ObjectPtr& extra);

// True for an existing file (not a folder); never raises.
bool FileExists(const std::string& path);
// "yyyymmddhhnnss00": 16 digits.
std::string FormatTimestamp(automation::Date date);
// The computer's name in capitals; empty when it cannot be read.
std::string GetComputerNameText();
// This computer's IPv4 address; empty when there is none.
std::string GetLocalIP();

}  // namespace Sorvin123
