/*
 * Builds a logged-in shop for a test and runs member reports in it. The constructor creates the
 * tier, registers the report classes, optionally fills the database and only then begins the host
 * session, for which it looks up the user in that database. The static helpers work on that
 * process-wide state, so a shop must be alive while they are used. run() passes a ready filter
 * straight to the query, and the destructor ends the session.
 */
#include "VipReportShop.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMVipRpt/Registration.h"
#include "QelVipRpt/Registration.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/PropertyBag.h"
#include "host/RightsTable.h"
#include "lumo/Vector.h"
#include "schema/DemoShop.h"
#include "sqldb/DateTime.h"

namespace viptest {

VipReportShop::VipReportShop(testsupport::ShopRole role, bool demo, std::string_view rows,
                             std::string_view headOfficeRows)
    : tier_(std::make_unique<MemberTier>(role, rows, headOfficeRows)) {
    // A function-local static runs its initializer once per process, however many shops the tests
    // create.
    static const bool registered = [] {
        QelMVipRpt::registerClasses();
        QelVipRpt::registerClasses();
        return true;
    }();
    (void)registered;
    if (demo) {
        auto options = schema::DemoShopOptions::small();
        options.lastDay = sqldb::DateTime{2024, 5, 20};
        options.memberCards = 300;
        options.saleRows = 1500;
        options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
        schema::generateDemoShop(tier_->shop().shop().db(), options);
    }
    host::ShopConnection connection;
    connection.connectString = tier_->shop().shopConnectString();
    // The braces keep the semicolons inside the connection string from splitting it into separate
    // properties. User 16394 must exist in the shop's tables, as the result is dereferenced below.
    auto admin =
        host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}")).findUser(16394);
    host::HostSession::begin(connection, *admin);
}

// The body runs before tier_ is destroyed, so the session ends while its database still exists.
VipReportShop::~VipReportShop() { host::HostSession::end(); }

lumo::Dictionary& VipReportShop::bag() { return *host::PropertyBag::current(); }

std::shared_ptr<QelRetailRpt::Application> VipReportShop::runner(int32_t rptId) {
    auto app = std::dynamic_pointer_cast<QelRetailRpt::Application>(automation::CreateObject("QelVipRpt.Application"));
    app->setRptID(rptId);
    return app;
}

std::shared_ptr<QelRetailRpt::Application> VipReportShop::run(int32_t rptId, std::shared_ptr<lumo::Dictionary> filter) {
    auto app = runner(rptId);
    app->setFilter(std::move(filter));
    app->getReportData();
    return app;
}

std::shared_ptr<lumo::Dictionary> dictionary(
    std::initializer_list<std::pair<const char*, automation::Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (auto& [k, v] : entries) d->setItem(k, v);
    return d;
}

std::string headerFields(const lumo::Vector& header) {
    std::string out;
    for (int32_t i = 1; i <= header.count(); ++i)
        out += (i > 1 ? "," : "") + automation::objectOf(header.item(i)).get("Item", "FColName").toString();
    return out;
}

}  // namespace viptest
