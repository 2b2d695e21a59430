/*
 * Builds a logged-in shop for the tests and takes the login down again. The constructor registers
 * the classes, creates the account set, composes the login string from its connection string and
 * hands both string and data source to the host login. The helpers then query the account set
 * directly, beside the tier, so a test can check what the tier really stored. The login lives in
 * process-wide state, so only one such shop should be logged in at a time.
 */
#include "RetailTier.h"

#include "QelLSMBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"

void RetailTier::registerOnce() {
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        ZarVBF::registerClasses();
        QelLSMBaseData::registerClasses();
        return true;
    }();
    (void)done;
}

// The comma expression registers the classes before the shop fixture is created.
RetailTier::RetailTier(std::string_view rows, testsupport::ShopRole role)
    : shop_((registerOnce(), testsupport::ShopFixture::create(role, rows))) {
    const int userId = 16394;
    loginProperties_ = "ConnectString={" + shop_.shopConnectString() +
                       "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;"
                       "UserID=" +
                       std::to_string(userId) + ";UserName=user" + std::to_string(userId) +
                       ";MachineName=DESK-07;IP=10.1.2.7";
    source_ = std::make_shared<ZarGlobal::CDataSource>();
    source_->setDsn(loginProperties_);
    testsupport::logInAsTheHost(loginProperties_, source_);
}

RetailTier::~RetailTier() {
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

automation::ObjectPtr RetailTier::tier(const char* progId) { return automation::CreateObject(progId); }

// Takes the first column of the first row of the last result set, so a batch may run other
// statements before its query.
sqldb::Value RetailTier::value(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    auto* rows = result.lastResultSet();
    if (!rows || rows->rowCount() == 0) return sqldb::Value();
    return rows->at(0, 0);
}

long long RetailTier::count(const std::string& sql) {
    // The text becomes a subquery, so it must be a single select.
    return value("select count(*) from (" + sql + ") x").toInteger();
}

std::string RetailTier::logTexts() {
    auto result = shop_.shop().run("select FDescription from t_HostLog where FFunctionID = 'A00701' order by FLogID");
    std::string texts;
    auto* rows = result.lastResultSet();
    for (size_t i = 0; rows && i < rows->rowCount(); ++i) texts += rows->at(i, 0).toText() + ";";
    return texts;
}
