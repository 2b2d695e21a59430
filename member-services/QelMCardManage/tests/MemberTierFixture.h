#pragma once
// A shop in a role with the member tier ready to run on it, as the host sets
// it up at login: the account set (and, at a branch sharing cards, the
// head-office database in the data folder), a fresh data source registered
// as the object factory's monitor and serving the login, the login
// properties string in the shared properties, and the property bag filled
// from the shop's settings. The host services are the platform's own.
#include <memory>
#include <string>
#include <string_view>

#include "QelMCardManage/MCMaintain.h"
#include "ZarGlobal/CDataSource.h"
#include "host/ProxyGlobal.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

// The host's login to a shop the test made itself (its login properties),
// as MemberTier logs in: a fresh data source as the object factory's
// monitor, the login shared and the property bag filled from the shop, for
// as long as the object lives.
class ShopLogin {
public:
    explicit ShopLogin(const std::string& loginProperties);
    // The same with a data source of the caller's, which keeps its
    // connection from one login to the next (a clerk's window left open).
    ShopLogin(const std::string& loginProperties, std::shared_ptr<ZarGlobal::CDataSource> source);
    ~ShopLogin();
    ShopLogin(const ShopLogin&) = delete;
    ShopLogin& operator=(const ShopLogin&) = delete;

    const std::shared_ptr<ZarGlobal::CDataSource>& dataSource() const { return source_; }

private:
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};

class MemberTier {
public:
    // userId: the logged-in user (the administrator unless given);
    // headOfficeServer: head office as a database of that server, not a file.
    explicit MemberTier(testsupport::ShopRole role, std::string_view rows = {}, std::string_view headOfficeRows = {},
                        int userId = 16394, testsupport::PgCluster* headOfficeServer = nullptr);
    MemberTier(const MemberTier&) = delete;
    MemberTier& operator=(const MemberTier&) = delete;

    testsupport::ShopFixture& shop() { return shop_; }
    const std::string& loginProperties() const { return loginProperties_; }

    // MCMaintain as the host's object factory makes it (calls are units of
    // work) and as a plain creation makes it.
    std::shared_ptr<QelMCardManage::MCMaintain> throughFactory();
    std::shared_ptr<QelMCardManage::MCMaintain> plainly();
    // Any class of the member tier as the host's object factory makes it.
    template <class T>
    std::shared_ptr<T> created(const std::string& progId) {
        return host::ProxyGlobal::instance()->create<T>(progId);
    }

    // One value of a query on the shop's account set (or on head office);
    // Null, and a failure of the running test, when the query gives no row.
    sqldb::Value shopValue(const std::string& sql);
    sqldb::Value headOfficeValue(const std::string& sql);

    const std::shared_ptr<ZarGlobal::CDataSource>& dataSource() const { return login_.dataSource(); }

    // The platform's and the member tier's classes, registered once per process
    // (a test on a server database of its own needs them without a MemberTier).
    static void registerOnce();

private:
    testsupport::ShopFixture shop_;
    std::string loginProperties_;
    ShopLogin login_;
};
