/*
 * Sets up a whole shop for a test: a data folder, the shop's SQLite database and, for a branch
 * that shares cards online, a head office in a second SQLite file or on a PostgreSQL cluster.
 * create() makes the folder first, because the files lie in it, then the databases with their
 * profile settings, and last the shop's rows. The ADO data folder and the published property bag
 * belong to the whole process, so the destructor takes them back. Two shops alive at once would
 * therefore share them.
 */
#include "testsupport/ShopFixture.h"

#include <stdexcept>
#include <vector>

#include "HeadOfficeServerSettings.h"
#include "ado/Ado.h"
#include "ado/DataFolder.h"
#include "lumo/Dictionary.h"
#include "sqldb/Value.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "tsql/Engine.h"

namespace testsupport {
namespace {

constexpr const char* kBranchNumber = "01";
constexpr int kBranchId = 11;
constexpr const char* kLogin = "retail";
constexpr const char* kHeadOfficePassword = "retail-test";

// An update only: a key that the profile does not hold yet is left out without an error.
void setProfile(TestDatabase& database, const char* category, const char* key, const std::string& value) {
    database.db().execute("update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ?",
                          std::vector<sqldb::Value>{value, category, key});
}

std::string catalogFileName(std::string_view catalog) { return ado::safeFileName(catalog) + ".db"; }

}  // namespace

// Head office lies in a subfolder named after its server, while the shop's own file, whose data
// source is ".", lies directly in the data folder.
std::filesystem::path ShopFixture::headOfficeFile() const {
    return dataFolder() / ado::safeFileName(kHeadOfficeServer) / catalogFileName(kHeadOfficeCatalog);
}

std::string ShopFixture::shopConnectString() const {
    return std::string("Provider=SQLOLEDB.1;User ID=") + kLogin +
           ";Password=;Data Source=.;Initial Catalog=" + kShopCatalog;
}

std::string ShopFixture::loginProperties(int32_t userId, std::string_view userName) const {
    // Without a name the user is called after the id: 16394 gives "user16394".
    const std::string user = userName.empty() ? "user" + std::to_string(userId) : std::string(userName);
    return "ConnectString={" + shopConnectString() +
           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;UserID=" +
           std::to_string(userId) + ";UserName=" + user + ";MachineName=DESK-07;IP=10.1.2.7";
}

std::string ShopFixture::headOfficeConnectString() const {
    return std::string("Provider=SQLOLEDB.1;User ID=") + kLogin + ";Password=" + kHeadOfficePassword +
           ";Data Source=" + kHeadOfficeServer + ";Initial Catalog=" + kHeadOfficeCatalog;
}

ShopFixture::ShopFixture(ShopFixture&& other) noexcept
    : role_(other.role_),
      bag_(std::move(other.bag_)),
      folder_(std::move(other.folder_)),
      shop_(std::move(other.shop_)),
      headOffice_(std::move(other.headOffice_)),
      settings_(std::move(other.settings_)),
      serverHeadOffice_(std::move(other.serverHeadOffice_)),
      headOfficeSetting_(std::move(other.headOfficeSetting_)),
      publishedBag_(other.publishedBag_) {
    // Moving a bool leaves it as it was. Unless it is cleared, the moved-from object would
    // withdraw the bag while the new owner still needs it.
    other.publishedBag_ = false;
}

ShopFixture::~ShopFixture() {
    if (publishedBag_) host::PropertyBag::withdraw();
    // The setting is cleared only while it still names this shop's folder, since a shop made later
    // may have put its own there. A moved-from object has no folder and leaves the setting alone.
    if (folder_ && ado::dataDirectory() == dataFolder().string()) ado::setDataDirectory("");
}

// Goes to the server's database if there is one, else to the SQLite file. Roles other than
// BranchSharedOnline have neither, and the call throws.
sqldb::BatchResult ShopFixture::runOnHeadOffice(std::string_view tsql) {
    if (serverHeadOffice_) return serverHeadOffice_->run(tsql);
    if (!headOffice_) throw std::logic_error("this shop has no head-office database");
    return headOffice_->run(tsql);
}

void ShopFixture::publishPropertyBag(const host::PropertyBagSettings& settings) {
    // The host reads the shop's settings through ADO, which runs T-SQL only
    // with the engine as the executor of its connections.
    tsql::installAsDefaultExecutor();
    auto connection = std::make_shared<ado::Connection>();
    // Opened with the same connect string that the shop's components are given, so the data folder
    // must still be this shop's.
    connection->open(shopConnectString());
    auto bag = host::PropertyBag::publish();
    host::PropertyBag::fill(*bag, *connection, settings);
    connection->close();
    // Tells the destructor that there is a bag to withdraw.
    publishedBag_ = true;
}

ShopFixture ShopFixture::create(ShopRole role, std::string_view rows, std::string_view headOfficeRows,
                                PgCluster* headOfficeServer) {
    ShopFixture fixture;
    fixture.role_ = role;
    fixture.bag_ = propertyBagFor(role, kBranchNumber, kBranchId);
    fixture.folder_ = std::make_unique<TemporaryDirectory>("retail-shop");
    // Set for the whole process before anything connects, because connect strings name only a
    // server and a catalog and ADO has to find the files.
    ado::setDataDirectory(fixture.dataFolder().string());

    // Every role but HeadOffice starts from the account set template, including a shop that is no
    // branch.
    const auto kind = role == ShopRole::HeadOffice ? DatabaseKind::HeadOffice : DatabaseKind::AccountSet;
    fixture.shop_ = std::make_unique<TestDatabase>(
        TestDatabase::copyOf(kind, fixture.dataFolder() / catalogFileName(kShopCatalog)));
    if (isBranch(role)) {
        schema::AccountSetOptions options;
        options.branchNumber = kBranchNumber;
        options.branchId = kBranchId;
        schema::applyAccountSetOptions(fixture.shop_->db(), options);
    }
    if (sharesCardsWithHeadOffice(role)) {
        // Both sharing roles get this setting. For BranchSharedOffline no head-office database is
        // made, so the setting leads to a server that is not there.
        fixture.headOfficeSetting_ =
            std::string(kHeadOfficeServer) + "/" + kHeadOfficeCatalog + "/" + kLogin + "/" + kHeadOfficePassword;
        setProfile(*fixture.shop_, "VIP", "PosSavingServerDb", fixture.headOfficeSetting_);
        setProfile(*fixture.shop_, "VIP", "SVCardShareType", "1");
        // The cluster is used for this role only; without one, head office is a SQLite file.
        if (role == ShopRole::BranchSharedOnline && headOfficeServer) {
            fixture.serverHeadOffice_ =
                std::make_unique<ServerDatabase>(ServerDatabase::headOffice(*headOfficeServer, headOfficeRows));
            fixture.serverHeadOffice_->run(
                "update t_SystemProfile set FValue = '1' where FCategory = 'VIP' and FKey = 'SVCardShareType'");
            fixture.settings_ = std::make_unique<HeadOfficeServerSettings>(*headOfficeServer);
            // Replaces the setting written above, as head office is now found on the cluster under
            // the name of its copied database.
            fixture.headOfficeSetting_ = fixture.settings_->posSavingServerDb(fixture.serverHeadOffice_->name());
            setProfile(*fixture.shop_, "VIP", "PosSavingServerDb", fixture.headOfficeSetting_);
        } else if (role == ShopRole::BranchSharedOnline) {
            // The path is built from the same server and catalog names as the setting, which is
            // what lets the shop find the file.
            fixture.headOffice_ = std::make_unique<TestDatabase>(
                TestDatabase::copyOf(DatabaseKind::HeadOffice, fixture.headOfficeFile()));
            setProfile(*fixture.headOffice_, "VIP", "SVCardShareType", "1");
            if (!headOfficeRows.empty()) fixture.headOffice_->seed(headOfficeRows);
        }
    }
    // Seeded last, so a test's rows can change the profile values written above.
    if (!rows.empty()) fixture.shop_->seed(rows);
    return fixture;
}

}  // namespace testsupport
