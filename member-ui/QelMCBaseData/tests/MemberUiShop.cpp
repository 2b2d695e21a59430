/*
 * Sets up a test shop and brings the process into the logged-in state the forms expect, then takes
 * that state down again on destruction. Classes are registered first, then the fixture is created,
 * then the login string is built from its connect string and used to log in. The property bag,
 * shared properties and monitor belong to the process, not to one object, so destroying one shop
 * clears them for another still alive.
 */
#include "MemberUiShop.h"

#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"

namespace {

void registerOnce() {
    // The static initialiser runs the registrations on the first call only, so every later shop or
    // login can call this freely.
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        ZarVBF::registerClasses();
        QelMCardManage::registerClasses();
        QelMMCBaseData::registerClasses();
        QelMCBaseData::registerClasses();
        return true;
    }();
    (void)done;
}

}  // namespace

MemberUiShop::MemberUiShop(std::string_view rows, testsupport::ShopRole role, std::string_view headOfficeRows,
                           int userId)
    : shop_((registerOnce(), testsupport::ShopFixture::create(role, rows, headOfficeRows))) {
    // The user id also makes the name: 40000 gives UserID=40000 and UserName=user40000.
    std::string login = "ConnectString={" + shop_.shopConnectString() +
                        "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;"
                        "UserID=" +
                        std::to_string(userId) + ";UserName=user" + std::to_string(userId) +
                        ";MachineName=DESK-07;IP=10.1.2.7";
    login_ = login;
    source_ = logIn(login);
    QelMCardManage::ForgetHeadOfficeConnectString();
}

std::shared_ptr<ZarGlobal::CDataSource> MemberUiShop::logIn(const std::string& login) {
    // Static, so it can be called before a MemberUiShop has registered the classes.
    registerOnce();
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    testsupport::logInAsTheHost(login, source);
    return source;
}

MemberUiShop::~MemberUiShop() {
    QelMCardManage::ForgetHeadOfficeConnectString();
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    // The destructor body runs before the members go, so the monitor is detached while source_
    // still exists.
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

// Reads the first column of the first row, so the query has to yield a row, as a count(*) does.
sqldb::Value MemberUiShop::value(const std::string& sql) { return shop_.shop().run(sql).firstResultSet()->at(0, 0); }

sqldb::Value MemberUiShop::headOfficeValue(const std::string& sql) {
    return shop_.headOffice()->run(sql).firstResultSet()->at(0, 0);
}

void MemberUiShop::run(const std::string& sql) { shop_.shop().run(sql); }
