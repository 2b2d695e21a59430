/*
 * Brings up a shop and logs in to it the way the host does, so that a test can create member-tier
 * objects and query what they wrote. A tier is built in a fixed order: classes registered, shop
 * created, login string made from the shop's connect string, then the login itself. The login
 * fills process-wide state that its destructor clears again, so two logins should not overlap in
 * one process.
 */
#include "MemberTierFixture.h"

#include <gtest/gtest.h>

#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ado/Connection.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "testsupport/HostLogin.h"

void MemberTier::registerOnce() {
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        QelMCardManage::registerClasses();
        return true;
    }();
    (void)done;
}

// Members initialise in the header's order: shop_ first, because loginProperties_ needs its
// connect string, and login_ last, because it needs the finished string. Destruction runs the
// other way, so the login is withdrawn while the shop still exists.
MemberTier::MemberTier(testsupport::ShopRole role, std::string_view rows, std::string_view headOfficeRows, int userId,
                       testsupport::PgCluster* headOfficeServer)
    : shop_((registerOnce(), testsupport::ShopFixture::create(role, rows, headOfficeRows, headOfficeServer))),
      loginProperties_("ConnectString={" + shop_.shopConnectString() +
                       "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;"
                       "UserID=" +
                       std::to_string(userId) + ";UserName=user" + std::to_string(userId) +
                       ";MachineName=DESK-07;IP=10.1.2.7"),
      // The host logs in: the process's data source serves the shop's account set.
      login_(loginProperties_) {}

std::shared_ptr<QelMCardManage::MCMaintain> MemberTier::throughFactory() {
    return host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
}

std::shared_ptr<QelMCardManage::MCMaintain> MemberTier::plainly() {
    return std::dynamic_pointer_cast<QelMCardManage::MCMaintain>(automation::CreateObject("QelMCardManage.MCMaintain"));
}

namespace {

// The first value of the first result, or Null with a failure of the test
// that asked when the query gives no row: a missing row fails one test, it
// does not end the program.
sqldb::Value firstValueOf(sqldb::BatchResult result, const std::string& sql) {
    const auto* rows = result.firstResultSet();
    if (rows && rows->rowCount() > 0 && rows->columnCount() > 0) return rows->at(0, 0);
    ADD_FAILURE() << "no row: " << sql;
    return sqldb::Value();
}

}  // namespace

sqldb::Value MemberTier::shopValue(const std::string& sql) { return firstValueOf(shop_.shop().run(sql), sql); }

sqldb::Value MemberTier::headOfficeValue(const std::string& sql) {
    return firstValueOf(shop_.runOnHeadOffice(sql), sql);
}

// The comma runs the registration before the data source is made; the call in the other
// constructor covers callers who bring a source.
ShopLogin::ShopLogin(const std::string& loginProperties)
    : ShopLogin(loginProperties, (MemberTier::registerOnce(), std::make_shared<ZarGlobal::CDataSource>())) {}

ShopLogin::ShopLogin(const std::string& loginProperties, std::shared_ptr<ZarGlobal::CDataSource> source)
    : source_(std::move(source)) {
    MemberTier::registerOnce();
    source_->setDsn(loginProperties);
    testsupport::logInAsTheHost(loginProperties, source_);
}

// Undoes the process-wide part of the login; a source shared with the caller outlives this object.
ShopLogin::~ShopLogin() {
    QelMCardManage::ForgetHeadOfficeConnectString();
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}
