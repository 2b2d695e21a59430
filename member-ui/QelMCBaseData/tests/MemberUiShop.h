#pragma once
// A stand-alone shop logged in the way the host sets it up (data source as
// the factory's monitor, login properties shared, property bag published),
// with the classes of the member tiers, the host and this library
// registered, and a script session for the forms.
#include <memory>
#include <string>
#include <string_view>

#include "ZarGlobal/CDataSource.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

// A clerk of the administrators' group whose user id needs more than 16
// bits (MemberUiShop's userId 40000 logs in as him).
inline constexpr const char* kClerk40000 =
    "insert into t_User (FUserID, FName, FGroupID) values (40000, 'clerk40000', 1);"
    "insert into t_Group (FGroupID, FUserID) values (1, 40000);";

class MemberUiShop {
public:
    explicit MemberUiShop(std::string_view rows = {}, testsupport::ShopRole role = testsupport::ShopRole::StandAlone,
                          std::string_view headOfficeRows = {}, int userId = 16394);
    ~MemberUiShop();
    MemberUiShop(const MemberUiShop&) = delete;
    MemberUiShop& operator=(const MemberUiShop&) = delete;

    testsupport::ShopFixture& shop() { return shop_; }
    // One value of a query on the account set.
    sqldb::Value value(const std::string& sql);
    // The same on head office (a branch sharing cards, online).
    sqldb::Value headOfficeValue(const std::string& sql);
    void run(const std::string& sql);
    // The login properties of the shop (another process logs in with them).
    const std::string& login() const { return login_; }
    // Logs this process in with another's login properties, as the host does
    // (for a racer); the data source must outlive the windows' use.
    static std::shared_ptr<ZarGlobal::CDataSource> logIn(const std::string& login);

private:
    testsupport::ShopFixture shop_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
    std::string login_;
};
