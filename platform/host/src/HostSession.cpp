/*
 * Logs a user in to an account set and sets up what components expect to find afterwards. A caller
 * first has authenticate check name and password, then passes the user record to begin, which
 * builds the login properties string, publishes it with the main and login objects in ShareProps,
 * and fills the property bag from the account set. end takes all this down again. The two session
 * objects sit in process-wide slots, so one session exists at a time.
 */
#include "host/HostSession.h"

#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/Cache.h"
#include "host/HostMainObject.h"
#include "host/LoginObject.h"
#include "host/LoginProperties.h"
#include "host/PasswordHash.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"
#include "system/ComputerName.h"
#include "system/LocalAddress.h"

namespace host {

// An unknown name, a forbidden user and a wrong password all give nullopt, so the caller can't
// tell the user which it was.
std::optional<UserRecord> HostSession::authenticate(ado::Connection& accountSet, const std::string& userName,
                                                    const std::string& password) {
    auto user = RightsTable(accountSet).findUser(userName);
    if (!user || user->forbidden) {
        // The same work as for a real user, so that the answer's time tells nothing.
        PasswordHash::verify(password, "$y$j9T$0000000000000000000000$0000000000000000000000000000000000000000000");
        return std::nullopt;
    }
    if (!PasswordHash::verify(password, user->passwordHash)) return std::nullopt;
    return user;
}

// Hash and salt come from one call of make and are written in one statement, so they can't get out
// of step.
void HostSession::setPassword(ado::Connection& accountSet, int32_t userId, const std::string& password) {
    auto stored = PasswordHash::make(password);
    auto result = runSql(accountSet, "update t_User set FPasswordHash = ?, FPasswordSalt = ? where FUserID = ?",
                         {stored.hash, stored.salt, userId});
    // An update that matches no row is not an SQL error. The count is the only sign that the user
    // id does not exist.
    if (result.recordsAffected() <= 0)
        automation::raise(automation::err::InvalidCall, "HostSession.SetPassword",
                          "There is no user " + std::to_string(userId) + ".");
}

// Packs shop and user into the one string that later serves to open the account set and to say who
// is acting. Machine name and address are taken now, and the host log uses them for entries that
// bring none of their own.
std::string HostSession::loginProperties(const ShopConnection& shop, const UserRecord& user) {
    LoginProperties props;
    props.set(LoginProperties::ConnectString, shop.connectString);
    props.set(LoginProperties::DbmsName, shop.dbmsName);
    props.set(LoginProperties::DbmsVersion, shop.dbmsVersion);
    props.set(LoginProperties::Language, shop.language);
    props.set(LoginProperties::AcctType, shop.acctType);
    props.set(LoginProperties::SubID, shop.subId);
    props.set(LoginProperties::UserID, std::to_string(user.id));
    props.set(LoginProperties::UserName, user.name);
    props.set(LoginProperties::MachineName, sys::computerName());
    props.set(LoginProperties::IP, sys::localIPv4Address());
    props.set(LoginProperties::AcctName, shop.accountSetName);
    return props.toString();
}

namespace {

std::shared_ptr<HostMainObject>& mainSlot() {
    static std::shared_ptr<HostMainObject> main;
    return main;
}

std::shared_ptr<LoginObject>& loginSlot() {
    static std::shared_ptr<LoginObject> login;
    return login;
}

}  // namespace

// Starting again without end replaces both objects. The string is made first because the login
// object, ShareProps and the account set are all given the same one.
std::string HostSession::begin(const ShopConnection& shop, const UserRecord& user) {
    std::string props = loginProperties(shop, user);
    mainSlot() = std::make_shared<HostMainObject>();
    loginSlot() = std::make_shared<LoginObject>(props);
    ShareProps::setCurrent(ShareProps::PropsString, props);
    ShareProps::setCurrent(ShareProps::MainApp, automation::Variant(mainSlot()));
    ShareProps::setCurrent(ShareProps::Login, automation::Variant(loginSlot()));

    auto bag = PropertyBag::publish();
    // Emptied before it is filled, so values of an earlier login that the new account set lacks do
    // not linger.
    bag->removeAll();
    auto db = AccountSet::open(props);
    PropertyBag::fill(*bag, *db, shop.bag);
    Cache::facade()->add("{System}", "DBServer", automation::Variant(shop.dbServer), automation::Variant());
    return props;
}

// The shared entries are withdrawn before the slots let go of their objects. A component that
// still holds a pointer keeps its object alive, but new lookups no longer find it.
void HostSession::end() {
    ShareProps::clearCurrent();
    PropertyBag::withdraw();
    loginSlot().reset();
    mainSlot().reset();
}

// Null before the first begin and after end, and so is the login object.
std::shared_ptr<HostMainObject> HostSession::mainObject() { return mainSlot(); }
std::shared_ptr<LoginObject> HostSession::loginObject() { return loginSlot(); }

}  // namespace host
