#pragma once
// A stand-alone shop with the retail tiers ready to run on it, as the host
// sets them up at login: the account set with the test's rows, a fresh data
// source registered as the object factory's monitor and serving the login,
// the login properties string in the shared properties and the property bag
// filled from the shop's settings.
#include <memory>
#include <string>
#include <string_view>

#include "ZarGlobal/CDataSource.h"
#include "automation/Object.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

class RetailTier {
public:
    explicit RetailTier(std::string_view rows = {}, testsupport::ShopRole role = testsupport::ShopRole::StandAlone);
    ~RetailTier();
    RetailTier(const RetailTier&) = delete;
    RetailTier& operator=(const RetailTier&) = delete;

    // Registers the platform and the retail tiers (once per process).
    static void registerOnce();

    testsupport::ShopFixture& shop() { return shop_; }
    const std::string& loginProperties() const { return loginProperties_; }
    const std::shared_ptr<ZarGlobal::CDataSource>& dataSource() const { return source_; }

    // A new BaseDataMaintain as the windows create it, late-bound.
    automation::ObjectPtr tier(const char* progId = "QelLSMBaseData.BaseDataMaintain");

    // Runs a T-SQL text on the shop's account set (the test's own changes).
    void run(const std::string& sql) { shop_.shop().run(sql); }
    // The account set's file.
    std::string file() { return shop_.shop().path().string(); }
    // One value of a query on the shop's account set (Null when there is no row).
    sqldb::Value value(const std::string& sql);
    // The number of rows of a query.
    long long count(const std::string& sql);
    // The operation log rows of the tier ("A00701"), their texts in order.
    std::string logTexts();

private:
    testsupport::ShopFixture shop_;
    std::string loginProperties_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};
