#include "OpenLoginRecord.h"

#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "automation/ErrorTrap.h"
#include "host/OpenLogins.h"
#include "sqldb/WriterWait.h"

namespace retailhost {

namespace {

int64_t loginId = 0;

std::shared_ptr<ado::Connection> accountControl(const ShopSettings& settings) {
    auto cn = std::make_shared<ado::Connection>();
    cn->open(std::string("Provider=SQLOLEDB.1;Initial Catalog=") + ShopFolder::AccountControlCatalog +
             ";User ID=" + settings.serverUser + ";Data Source=" + settings.server);
    return cn;
}

ShopSettings recorded;

}  // namespace

void OpenLoginRecord::begin(const ShopSettings& settings, const std::string& userName) {
    try {
        loginId = host::OpenLogins::record(*accountControl(settings), settings.catalog, userName);
        recorded = settings;
    } catch (...) {
        automation::DropError(automation::Dropped::Record);  // the login stays unrecorded
        loginId = 0;
    }
}

void OpenLoginRecord::end() {
    if (loginId == 0) return;
    // The row stops counting when this process ends, whether it is removed
    // or not: leaving waits for no other writer of the account-control file.
    sqldb::BesideTheWork beside;
    try {
        host::OpenLogins::remove(*accountControl(recorded), loginId);
    } catch (...) {
        // The row no longer counts once this process has ended.
        automation::DropError(automation::Dropped::Record);
    }
    loginId = 0;
}

}  // namespace retailhost
