/*
 * Sets up a shop for the configuration tests and logs the process in to it. The login is a data
 * source set as the monitor of the object factory plus the login string in the shared properties.
 * Both are process-wide, so the destructor clears them for the next test.
 */
#include "ConfigShop.h"

#include "QelMRetailConfig/Registration.h"
#include "ZarGlobal/Registration.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"

namespace {
bool registerOnce() {
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        QelMRetailConfig::registerClasses();
        return true;
    }();
    return done;
}
}  // namespace

// The order of the members matters: source_ logs in with the connection string of shop_, which
// must exist by then.
ConfigShop::ConfigShop(std::string_view rows)
    : shop_((registerOnce(), testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, rows))),
      source_(logIn(shop_.shopConnectString())) {}

std::shared_ptr<ZarGlobal::CDataSource> ConfigShop::logIn(const std::string& connectString) {
    // Registers here too, because a caller may log in without ever building a ConfigShop.
    registerOnce();
    const std::string login = "ConnectString={" + connectString +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    auto source = std::make_shared<ZarGlobal::CDataSource>();
    source->setDsn(login);
    host::ProxyGlobal::instance()->setMonitor(source);
    host::ShareProps::setCurrent(host::ShareProps::PropsString, login);
    return source;
}

ConfigShop::~ConfigShop() {
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

std::string ConfigShop::value(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    auto* rows = result.lastResultSet();
    if (!rows || rows->rowCount() == 0) return {};
    return rows->at(0, 0).isNull() ? "(null)" : rows->at(0, 0).toText();
}
