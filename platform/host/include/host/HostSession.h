#pragma once
// The host's login to a shop's account set: checks the user's password,
// then sets up what the components read from the host for the rest of the
// process: the login properties string, the shared properties
// ("PropsString", "XWMainApp", "QelLogin"), the property bag and the
// account-control server in the process-wide cache.
#include <memory>
#include <optional>
#include <string>

#include "host/PropertyBag.h"
#include "host/RightsTable.h"

namespace ado {
class Connection;
}

namespace host {

class HostMainObject;
class LoginObject;

// What the host knows of the shop it opened.
struct ShopConnection {
    std::string connectString;   // ADO connection string of the account set (no password)
    std::string accountSetName;  // shown as "AcctName"
    std::string dbmsName = "Microsoft SQL Server";
    std::string dbmsVersion = "8.00";
    std::string language = "chs";
    std::string acctType;  // "GY" marks the industry edition
    std::string subId = "super";
    std::string dbServer = ".";  // account-control database server
    PropertyBagSettings bag;
};

class HostSession {
public:
    // The user when the password matches (and the user is not forbidden);
    // nothing otherwise. A user without a password yet never matches.
    static std::optional<UserRecord> authenticate(ado::Connection& accountSet, const std::string& userName,
                                                  const std::string& password);
    static void setPassword(ado::Connection& accountSet, int32_t userId, const std::string& password);

    // The login properties string of a user of the shop.
    static std::string loginProperties(const ShopConnection& shop, const UserRecord& user);

    // Sets the process up for the user; answers the login properties string.
    static std::string begin(const ShopConnection& shop, const UserRecord& user);
    // Forgets the login: shared properties, property bag; held task locks are released.
    static void end();

    static std::shared_ptr<HostMainObject> mainObject();
    static std::shared_ptr<LoginObject> loginObject();
};

}  // namespace host
