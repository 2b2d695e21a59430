#include "testsupport/ShopFixture.h"

#include <vector>

#include "sqldb/Value.h"

namespace testsupport {
namespace {

constexpr const char* kBranchNumber = "01";
constexpr int kBranchId = 11;

void setProfile(TestDatabase& database, const char* category, const char* key, const std::string& value) {
    database.db().execute("update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ?",
                          std::vector<sqldb::Value>{value, category, key});
}

}  // namespace

std::filesystem::path ShopFixture::headOfficeFile() const {
    return dataFolder() / kHeadOfficeServer / (std::string(kHeadOfficeCatalog) + ".db");
}

ShopFixture ShopFixture::create(ShopRole role, std::string_view rows, std::string_view headOfficeRows) {
    ShopFixture fixture;
    fixture.role_ = role;
    fixture.bag_ = propertyBagFor(role, kBranchNumber, kBranchId);
    fixture.folder_ = std::make_unique<TemporaryDirectory>("retail-shop");

    const auto kind = role == ShopRole::HeadOffice ? DatabaseKind::HeadOffice : DatabaseKind::AccountSet;
    fixture.shop_ = std::make_unique<TestDatabase>(TestDatabase::copyOf(kind, fixture.folder_->path() / "shop.db"));
    if (isBranch(role)) {
        schema::AccountSetOptions options;
        options.branchNumber = kBranchNumber;
        options.branchId = kBranchId;
        schema::applyAccountSetOptions(fixture.shop_->db(), options);
    }
    if (sharesCardsWithHeadOffice(role)) {
        fixture.headOfficeSetting_ =
            std::string(kHeadOfficeServer) + "/" + kHeadOfficeCatalog + "/retail/retail-test";
        setProfile(*fixture.shop_, "VIP", "PosSavingServerDb", fixture.headOfficeSetting_);
        setProfile(*fixture.shop_, "VIP", "SVCardShareType", "1");
        if (role == ShopRole::BranchSharedOnline) {
            fixture.headOffice_ = std::make_unique<TestDatabase>(
                TestDatabase::copyOf(DatabaseKind::HeadOffice, fixture.headOfficeFile()));
            setProfile(*fixture.headOffice_, "VIP", "SVCardShareType", "1");
            if (!headOfficeRows.empty()) fixture.headOffice_->run(headOfficeRows);
        }
    }
    if (!rows.empty()) fixture.shop_->run(rows);
    return fixture;
}

}  // namespace testsupport
