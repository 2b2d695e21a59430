/*
 * Checks password hashing, login, and the state a session publishes, against a temporary shop
 * built for each case. A login string from the shop opens its account set. The user found there
 * goes to begin(), which fills process-wide state: the shared properties, the cache, the property
 * bag and a property on the desktop window. Because that state outlives any one object, a test
 * that begins a session ends it before the next shop takes over.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/Cache.h"
#include "host/HostMainObject.h"
#include "host/HostSession.h"
#include "host/LoginObject.h"
#include "host/PasswordHash.h"
#include "host/PropertyBag.h"
#include "lumo/Dictionary.h"
#include "system/ComputerName.h"
#include "system/DesktopWindow.h"

using automation::Variant;
using hosttest::Shop;
using testsupport::ShopRole;

namespace {

// The bag part stays at its defaults, so a test that needs a value there sets it itself. The
// account set name comes back as "AcctName" in the login string.
host::ShopConnection shopOf(Shop& shop) {
    host::ShopConnection s;
    s.connectString = shop.connectString();
    s.accountSetName = "演示账套";
    return s;
}

}  // namespace

TEST(PasswordHash, IsSaltedAndVerifiesOnlyTheRightPassword) {
    auto a = host::PasswordHash::make("s3cret!");
    auto b = host::PasswordHash::make("s3cret!");
    EXPECT_NE(a.hash, b.hash) << "each hash has its own salt";
    EXPECT_EQ(a.hash.find("s3cret!"), std::string::npos);
    // rfind from position 0 can only match at the very start, so this pins the salt as the prefix
    // of the hash. verify() is handed no separate salt, only this string.
    EXPECT_EQ(a.hash.rfind(a.salt, 0), 0u);
    EXPECT_TRUE(host::PasswordHash::verify("s3cret!", a.hash));
    EXPECT_FALSE(host::PasswordHash::verify("s3cret", a.hash));
    // An empty stored hash must not match an empty password, or a user without a password could
    // log in by typing none.
    EXPECT_FALSE(host::PasswordHash::verify("", ""));
    EXPECT_EQ(hosttest::errorOf([] { host::PasswordHash::make(""); }), automation::err::InvalidCall);
}

TEST(HostSession, AuthenticatesAgainstTheStoredHashOnly) {
    Shop shop;
    auto db = host::AccountSet::open(shop.props(16394));
    EXPECT_FALSE(host::HostSession::authenticate(*db, "administrator", "")) << "no password set yet";
    host::HostSession::setPassword(*db, 16394, "管理员-密码");
    // The forbidden user gets a valid password, so the refusal below can only come from the
    // FForbidden flag and not from a failed comparison.
    host::HostSession::setPassword(*db, 22, "banned");
    // Looks for the readable first part of the password, so a hash column that held the plain text
    // would be counted.
    EXPECT_EQ(shop.scalar("select count(*) from t_User where FPasswordHash like '%管理员%'"), "0");
    auto admin = host::HostSession::authenticate(*db, "administrator", "管理员-密码");
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->id, 16394);
    EXPECT_TRUE(admin->administrator);
    EXPECT_FALSE(host::HostSession::authenticate(*db, "administrator", "wrong"));
    EXPECT_FALSE(host::HostSession::authenticate(*db, "nobody", "管理员-密码"));
    EXPECT_FALSE(host::HostSession::authenticate(*db, "banned", "banned")) << "a forbidden user cannot log in";
}

TEST(HostSession, SetsUpTheLoginForTheComponents) {
    Shop shop;
    // The Shop constructor has already stored a "PropsString" for user 16394. Clearing it makes
    // sure that what is read below was put there by begin().
    host::ShareProps::clearCurrent();
    auto user = host::RightsTable(*host::AccountSet::open(shop.props(16394))).findUser(20);
    ASSERT_TRUE(user);
    std::string props = host::HostSession::begin(shopOf(shop), *user);

    auto login = host::LoginProperties::parse(props);
    EXPECT_EQ(login.value("ConnectString"), shop.connectString());
    EXPECT_EQ(login.value("UserID"), "20");
    EXPECT_EQ(login.value("UserName"), "clerk");
    EXPECT_EQ(login.value("LANGUAGE"), "chs");
    EXPECT_EQ(login.value("DBMS Name"), "Microsoft SQL Server");
    EXPECT_EQ(login.value("MachineName"), sys::computerName());
    EXPECT_EQ(login.value("AcctName"), "演示账套");
    // These values depend on the shop or the machine, so only their presence is checked.
    for (const char* key : {"DBMS Version", "AcctType", "SubID", "IP"}) EXPECT_TRUE(login.find(key)) << key;

    EXPECT_EQ(host::ShareProps::current("PropsString").toString(), props);
    EXPECT_EQ(host::ShareProps::current("XWMainApp").obj(), host::HostSession::mainObject());
    EXPECT_EQ(host::ShareProps::current("QelLogin").obj(), host::HostSession::loginObject());
    EXPECT_EQ(host::HostSession::mainObject()->propsString(), props);
    EXPECT_EQ(host::Cache::facade()->getItem("{System}", "DBServer", Variant(), Variant()).toString(), ".");
    // The window property exists only while the session lasts; it is checked again after end().
    EXPECT_TRUE(sys::DesktopWindow::property(sys::propertyBagName()));

    host::HostSession::end();
    EXPECT_TRUE(host::ShareProps::current("PropsString").isEmpty());
    EXPECT_FALSE(sys::DesktopWindow::property(sys::propertyBagName()));
}

TEST(PropertyBag, IsFilledForEachShopRole) {
    // A new shop per role, since the role decides the branch values the fixture expects in the
    // bag.
    for (ShopRole role : {ShopRole::StandAlone, ShopRole::HeadOffice, ShopRole::BranchOwnCards,
                          ShopRole::BranchSharedOnline, ShopRole::BranchSharedOffline}) {
        Shop shop(role);
        auto user = host::RightsTable(*host::AccountSet::open(shop.props(16394))).findUser(16394);
        host::ShopConnection connection = shopOf(shop);
        connection.bag.serverUser = "sa";
        host::HostSession::begin(connection, *user);
        auto bag = host::PropertyBag::current();
        ASSERT_TRUE(bag);
        const auto& expected = shop.fixture().propertyBag();
        SCOPED_TRACE(static_cast<int>(role));
        EXPECT_EQ(bag->item("ISBranch").toBool(), expected.isBranch);
        EXPECT_EQ(bag->item("SVCardShareType").toBool(), expected.svCardShareType);
        EXPECT_EQ(bag->item("BranchNum").toString(), expected.branchNum);
        EXPECT_EQ(bag->item("BranchID").toString(), expected.branchId);
        EXPECT_EQ(bag->item("AppType").toLong(), expected.appType);
        // From here on the expected values are the same for every role.
        EXPECT_TRUE(bag->item("GLAndICUnite").toBool());
        EXPECT_FALSE(bag->item("ISRT").toBool());
        EXPECT_EQ(bag->item("AuthrizeItemClassList").toString(), "");
        EXPECT_FALSE(bag->item("NeedAuthrize").toBool());
        EXPECT_EQ(bag->item("ServerUser").toString(), "sa");
        // Only the entry's presence is required; no password was set on the connection.
        EXPECT_TRUE(bag->lookup("ServerPW"));
        // Ends this role's session before the loop builds the next shop, so no bag is carried
        // over.
        host::HostSession::end();
    }
}
