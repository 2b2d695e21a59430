#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/PropertyBag.h"
#include "testsupport/ShopRole.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

class HeadOfficeServerSettings;
class PgCluster;
class ServerDatabase;

// The databases of one shop installation in a role, laid out in a data folder
// of its own the way "Provider=SQLOLEDB.1" connections find them, and that
// folder made the process's data folder while the fixture lives:
// - the shop's own database is catalogue RETAILSHOP on this computer: the
//   account set of a stand-alone shop or a branch (branches carry their number
//   and id in the "IC" settings g_branch_no and g_branch_id), the head-office
//   database for the head-office role;
// - a branch sharing stored-value cards names head office in its "VIP"
//   setting PosSavingServerDb ("server/catalogue/user/password", catalogue
//   HQRETAIL on server HQSERVER) and has "VIP" SVCardShareType 1; while head
//   office is online that catalogue's file exists, offline it does not;
// - or, given a server, head office is a database of that PostgreSQL server:
//   PosSavingServerDb names it on server HQSERVER, and settings of the
//   fixture's own (a temporary settings file while the fixture lives) mark
//   HQSERVER as that server. Offline is then the server stopped or refusing.
class ShopFixture {
public:
    static constexpr const char* kShopCatalog = "RETAILSHOP";
    static constexpr const char* kHeadOfficeServer = "HQSERVER";
    static constexpr const char* kHeadOfficeCatalog = "HQRETAIL";

    // rows and headOfficeRows: T-SQL texts for the test's own rows.
    // headOfficeServer: where a branch sharing cards with head office online
    // finds head office (nullptr: a file in the data folder).
    static ShopFixture create(ShopRole role, std::string_view rows = {}, std::string_view headOfficeRows = {},
                              PgCluster* headOfficeServer = nullptr);

    ShopFixture(ShopFixture&& other) noexcept;
    ShopFixture& operator=(ShopFixture&&) = delete;
    ~ShopFixture();

    ShopRole role() const { return role_; }
    const PropertyBagValues& propertyBag() const { return bag_; }
    TestDatabase& shop() { return *shop_; }
    // The head-office database of a branch sharing cards with head office
    // online; nullptr in every other role.
    TestDatabase* headOffice() { return headOffice_.get(); }
    // The head-office database when it is on a server; nullptr otherwise.
    ServerDatabase* serverHeadOffice() { return serverHeadOffice_.get(); }
    // Runs a T-SQL text on head office, a file or on a server.
    sqldb::BatchResult runOnHeadOffice(std::string_view tsql);

    std::filesystem::path dataFolder() const { return folder_->path() / "data"; }
    std::filesystem::path headOfficeFile() const;
    // Connection strings of the shop's database and of head office, as the
    // host and the head-office link write them.
    std::string shopConnectString() const;
    std::string headOfficeConnectString() const;
    // The login properties string of a user of the shop's database, as the
    // host hands it to the components (a back-office computer "DESK-07" at
    // 10.1.2.7, Simplified Chinese); the user's name is "user<id>" unless
    // given.
    std::string loginProperties(int32_t userId, std::string_view userName = {}) const;
    // The value of PosSavingServerDb (empty when the role has no head office link).
    const std::string& headOfficeSetting() const { return headOfficeSetting_; }

    // Publishes the process-wide property bag as the host fills it from this
    // shop's database; the bag is withdrawn when the fixture ends. The
    // values are those of propertyBag(). Makes the T-SQL engine the default
    // executor of the process's connections.
    void publishPropertyBag(const host::PropertyBagSettings& settings = {});

private:
    ShopFixture() = default;

    ShopRole role_ = ShopRole::StandAlone;
    PropertyBagValues bag_;
    std::unique_ptr<TemporaryDirectory> folder_;
    std::unique_ptr<TestDatabase> shop_;
    std::unique_ptr<TestDatabase> headOffice_;
    std::unique_ptr<HeadOfficeServerSettings> settings_;
    std::unique_ptr<ServerDatabase> serverHeadOffice_;
    std::string headOfficeSetting_;
    bool publishedBag_ = false;
};

}  // namespace testsupport
