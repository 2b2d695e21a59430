#pragma once
// A stand-alone shop logged in for the configuration store: the account set
// with the test's rows, the process's data source serving the login, and the
// login properties string in the shared properties.
#include <memory>
#include <string>
#include <string_view>

#include "ZarGlobal/CDataSource.h"
#include "automation/Object.h"
#include "testsupport/ShopFixture.h"

class ConfigShop {
public:
    explicit ConfigShop(std::string_view rows = {});
    ~ConfigShop();
    ConfigShop(const ConfigShop&) = delete;
    ConfigShop& operator=(const ConfigShop&) = delete;

    // Logs this process in to a shop's account set by its connection string
    // (another process's shop: a racer); the data source must outlive its use.
    static std::shared_ptr<ZarGlobal::CDataSource> logIn(const std::string& connectString);

    automation::ObjectPtr store() { return automation::CreateObject("QelMRetailConfig.RetailConfigMaintain"); }
    // The first value of a query on the account set ("" without a row, "(null)" for Null).
    std::string value(const std::string& sql);
    testsupport::ShopFixture& shop() { return shop_; }

private:
    testsupport::ShopFixture shop_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};
