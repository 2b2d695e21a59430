#pragma once
// A logged-in shop for the report framework's tests: the host's platform,
// the library's classes, a login of the administrator over a test shop, and
// the property bag as the host publishes it.
#include <string_view>

#include "QelRetailRpt/Registration.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/PropertyBag.h"
#include "host/RightsTable.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "testsupport/ShopFixture.h"

namespace rpttest {

class ReportTestShop {
public:
    explicit ReportTestShop(std::string_view rows = {})
        : shop_(testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, rows)) {
        static bool registered = [] {
            hostui::registerPlatform();
            QelRetailRpt::registerClasses();
            return true;
        }();
        (void)registered;
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + shop_.shop().path().string();
        auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                         .findUser(16394);
        host::HostSession::begin(connection, *admin);
    }
    ~ReportTestShop() { host::HostSession::end(); }

    // The published bag (the edition, the data-rights settings).
    static lumo::Dictionary& bag() { return *host::PropertyBag::current(); }
    std::shared_ptr<ado::Connection> open() { return host::AccountSet::openCurrent(); }
    // The login properties of a user of the shop, as a caller of the
    // report-data service hands them over.
    std::string props(int32_t userId) const { return shop_.loginProperties(userId); }
    sqldb::BatchResult run(std::string_view tsql) { return shop_.shop().run(tsql); }

private:
    testsupport::ShopFixture shop_;
};

}  // namespace rpttest
