/*
 * Builds a logged-in shop for window tests and reads back what the windows wrote. Construction
 * registers the classes, creates the account set and then logs in with its connect string; the
 * destructor takes down the process-wide login state again. The show and lookup helpers start a
 * ui::Session before calling the automation object, so the windows find a script or driver waiting
 * for them. The query helpers go straight to the shop's database, not through the windows.
 */
#include "RetailUiShop.h"

#include <gtest/gtest.h>

#include "QelLSBaseData/Registration.h"
#include "QelLSMBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarNLLib2/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/HostLogin.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"

// The function-local static runs the registrations on the first call in the process; later calls
// find it initialised and do nothing.
void RetailUiShop::registerOnce() {
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        ZarVBF::registerClasses();
        ZarNLLib2::registerClasses();
        QelLSMBaseData::registerClasses();
        QelLSBaseData::registerClasses();
        return true;
    }();
    (void)done;
}

// The comma operator makes registerOnce() run before the fixture is created. Login waits for the
// body because it needs shop_'s connect string.
RetailUiShop::RetailUiShop(std::string_view rows, testsupport::ShopRole role, int userId)
    : shop_((registerOnce(), testsupport::ShopFixture::create(role, rows))) {
    source_ = login(shop_.shopConnectString(), userId);
}

std::shared_ptr<ZarGlobal::CDataSource> RetailUiShop::login(const std::string& connectString, int userId) {
    registerOnce();
    // The connect string holds semicolons of its own, so braces keep it together as one value of
    // the outer list.
    std::string props = "ConnectString={" + connectString +
                        "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;"
                        "UserID=" +
                        std::to_string(userId) + ";UserName=user" + std::to_string(userId) +
                        ";MachineName=DESK-07;IP=10.1.2.7";
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(props);
    testsupport::logInAsTheHost(props, source);
    return source;
}

// This login state belongs to the process, so it must be cleared or it would carry over into the
// next test. The body runs before the members go, while source_ still exists.
RetailUiShop::~RetailUiShop() {
    host::PropertyBag::withdraw();
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

std::string RetailUiShop::show(int type, const std::string& script) {
    ui::Session s(script);
    automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", type);
    EXPECT_TRUE(s.finished()) << s.transcript();
    return s.transcript();
}

void RetailUiShop::show(int type, testsupport::StagedScript& clerk) {
    ui::Session session;
    ui::app().setDriver(&clerk);
    automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", type);
    EXPECT_TRUE(clerk.finished());
}

automation::ObjectPtr RetailUiShop::lookup(int type, const std::string& script) {
    ui::Session s(script);
    auto manage = automation::CreateObject("QelLSBaseData.BaseDataManage");
    auto picked = manage->call("LookupBaseData", type);
    EXPECT_TRUE(s.finished()) << s.transcript();
    return picked.isObject() ? picked.obj() : nullptr;
}

sqldb::Value RetailUiShop::value(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    auto* rows = result.lastResultSet();
    // A query without a result set or without rows gives a default Value, not a failure.
    if (!rows || rows->rowCount() == 0) return sqldb::Value();
    return rows->at(0, 0);
}

std::string RetailUiShop::rows(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    auto* set = result.lastResultSet();
    std::string out;
    for (size_t i = 0; set && i < set->rowCount(); ++i) {
        for (size_t c = 0; c < set->columnCount(); ++c)
            out += (c ? "|" : "") + (set->at(i, c).isNull() ? std::string("NULL") : set->at(i, c).toText());
        out += "\n";
    }
    return out;
}

std::string RetailUiShop::logTexts() {
    auto result = shop_.shop().run("select FDescription from t_HostLog where FFunctionID = 'A00701' order by FLogID");
    std::string texts;
    auto* rows = result.lastResultSet();
    for (size_t i = 0; rows && i < rows->rowCount(); ++i) texts += rows->at(i, 0).toText() + ";";
    return texts;
}
