#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "testsupport/ShopRole.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

// The databases of one shop installation in a role:
// - stand-alone and branch roles: the shop's account set (branches carry
//   their number and id in the "IC" settings g_branch_no and g_branch_id);
// - head office: the head-office database as the shop's own;
// - branches sharing stored-value cards: also the head-office database, in a
//   data folder under the server and catalogue that the branch's "VIP"
//   setting PosSavingServerDb names ("server/catalogue/user/password"), and
//   "VIP" SVCardShareType 1. When head office is offline, the setting names a
//   catalogue whose file does not exist.
class ShopFixture {
public:
    static constexpr const char* kHeadOfficeServer = "HQSERVER";
    static constexpr const char* kHeadOfficeCatalog = "HQRETAIL";

    // rows and headOfficeRows: T-SQL texts for the test's own rows.
    static ShopFixture create(ShopRole role, std::string_view rows = {}, std::string_view headOfficeRows = {});

    ShopRole role() const { return role_; }
    const PropertyBagValues& propertyBag() const { return bag_; }
    TestDatabase& shop() { return *shop_; }
    // The head-office database of a branch that shares cards while head office
    // is online; nullptr in every other role.
    TestDatabase* headOffice() { return headOffice_.get(); }
    // Folder that holds the head-office database as <server>/<catalogue>.db.
    std::filesystem::path dataFolder() const { return folder_->path() / "data"; }
    std::filesystem::path headOfficeFile() const;
    // The value of PosSavingServerDb (empty when the role has no head office link).
    const std::string& headOfficeSetting() const { return headOfficeSetting_; }

private:
    ShopFixture() = default;

    ShopRole role_ = ShopRole::StandAlone;
    PropertyBagValues bag_;
    std::unique_ptr<TemporaryDirectory> folder_;
    std::unique_ptr<TestDatabase> shop_;
    std::unique_ptr<TestDatabase> headOffice_;
    std::string headOfficeSetting_;
};

}  // namespace testsupport
