#pragma once
// A shop in a role logged in the way the host sets it up (data source as the
// factory's monitor, login properties and login object shared, property bag
// published), with the member tiers, the member-card windows and the card
// desk registered.
#include <memory>
#include <string>
#include <string_view>

#include "ZarGlobal/CDataSource.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

namespace testsupport {
class ServerDatabase;
}

// The member tiers, the member-card windows and the card desk registered
// with the object factory (once per process).
void registerDeskClasses();

// The host's login of a user (the administrator, 16394, unless told) to an
// account set, withdrawn when the object ends.
class DeskLogin {
public:
    explicit DeskLogin(const std::string& connectString, int userId = 16394,
                       const std::string& userName = "administrator");
    ~DeskLogin();
    DeskLogin(const DeskLogin&) = delete;
    DeskLogin& operator=(const DeskLogin&) = delete;

    const std::string& login() const { return login_; }

private:
    std::string login_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};

class DeskShop {
public:
    // headOfficeServer: head office as a database of that server, not a file.
    explicit DeskShop(std::string_view rows = {}, testsupport::ShopRole role = testsupport::ShopRole::StandAlone,
                      std::string_view headOfficeRows = {}, testsupport::PgCluster* headOfficeServer = nullptr);
    DeskShop(const DeskShop&) = delete;
    DeskShop& operator=(const DeskShop&) = delete;

    testsupport::ShopFixture& shop() { return shop_; }
    const std::string& login() const { return login_.login(); }
    // One value of a query on the account set (Null as "<null>").
    std::string value(const std::string& sql);
    std::string headOfficeValue(const std::string& sql);
    // The first column of every row, joined without a separator.
    std::string column(const std::string& sql);
    void run(const std::string& sql);
    // SQLite SQL as it stands (schema changes that stand in for a failing database).
    void raw(const std::string& sql);

private:
    testsupport::ShopFixture shop_;
    DeskLogin login_;
};

// A stand-alone shop whose account set is a database of a throwaway
// PostgreSQL server, logged in as DeskShop logs in.
class ServerDeskShop {
public:
    ServerDeskShop(testsupport::PgCluster& server, std::string_view rows);
    ServerDeskShop(const ServerDeskShop&) = delete;
    ServerDeskShop& operator=(const ServerDeskShop&) = delete;

    // One value of a query on the account set ("" when no row comes).
    std::string value(const std::string& sql);
    // Another clerk's connection to the account set.
    sqldb::PgConnection& otherConnection();

private:
    std::unique_ptr<testsupport::ServerDatabase> set_;
    DeskLogin login_;
};

// Card types 01 (stored value) and 02 (points only); cards:
//   C100 正常, type 01, balance 50, 100 points of which 10 used, mobile 13900000001, face F100, password 123456
//   C200 失效 (ended 2023-12-31), type 01, mobile 13900000002
//   C300 挂失, type 01;  C400 作废;  C500 未使用 type 01;  C600 未使用 type 02
//   C700 and C701 share the mobile 13900000007;  C800 disabled (FDeleted 1), face F800
std::string deskRows();
