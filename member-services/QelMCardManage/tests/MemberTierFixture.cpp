#include "MemberTierFixture.h"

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

MemberTier::MemberTier(testsupport::ShopRole role, std::string_view rows, std::string_view headOfficeRows, int userId,
                       testsupport::PgCluster* headOfficeServer)
    : shop_((registerOnce(), testsupport::ShopFixture::create(role, rows, headOfficeRows, headOfficeServer))) {
    loginProperties_ = "ConnectString={" + shop_.shopConnectString() +
                       "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;"
                       "UserID=" +
                       std::to_string(userId) + ";UserName=user" + std::to_string(userId) +
                       ";MachineName=DESK-07;IP=10.1.2.7";

    // The host logs in: the process's data source serves the shop's account set.
    source_ = std::make_shared<ZarGlobal::CDataSource>();
    source_->setDsn(loginProperties_);
    testsupport::logInAsTheHost(loginProperties_, source_);
}

MemberTier::~MemberTier() {
    QelMCardManage::ForgetHeadOfficeConnectString();
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

std::shared_ptr<QelMCardManage::MCMaintain> MemberTier::throughFactory() {
    return host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
}

std::shared_ptr<QelMCardManage::MCMaintain> MemberTier::plainly() {
    return std::dynamic_pointer_cast<QelMCardManage::MCMaintain>(automation::CreateObject("QelMCardManage.MCMaintain"));
}

sqldb::Value MemberTier::shopValue(const std::string& sql) { return shop_.shop().run(sql).firstResultSet()->at(0, 0); }

sqldb::Value MemberTier::headOfficeValue(const std::string& sql) {
    return shop_.runOnHeadOffice(sql).firstResultSet()->at(0, 0);
}
