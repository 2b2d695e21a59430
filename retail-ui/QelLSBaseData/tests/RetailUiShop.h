#pragma once
// A shop logged in the way the host sets it up (data source as the
// factory's monitor, login properties shared, property bag published), the
// retail tier, the host services and this library registered; the test's
// rows are added to the account set. A window is opened through
// "QelLSBaseData.BaseDataManage" under a ui::Session script.
#include <memory>
#include <string>
#include <string_view>

#include "ZarGlobal/CDataSource.h"
#include "automation/Object.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

namespace testsupport {
class StagedScript;
}

class RetailUiShop {
public:
    explicit RetailUiShop(std::string_view rows = {}, testsupport::ShopRole role = testsupport::ShopRole::StandAlone,
                          int userId = 16394);
    ~RetailUiShop();
    RetailUiShop(const RetailUiShop&) = delete;
    RetailUiShop& operator=(const RetailUiShop&) = delete;

    static void registerOnce();
    // Logs this process in to an account set as the host does (data source,
    // login properties, property bag); for a second process on a shop that
    // another test made. The data source must outlive the windows' use.
    static std::shared_ptr<ZarGlobal::CDataSource> login(const std::string& connectString, int userId = 16394);

    // ShowBaseData of the type, under the script; the script must be used
    // up. Answers the transcript (what "show" printed among it).
    std::string show(int type, const std::string& script);
    // ShowBaseData of the type under a fresh session, driven by the clerk's
    // stages (script lines with the test's own steps between them); every
    // stage must run.
    void show(int type, testsupport::StagedScript& clerk);
    // LookupBaseData of the type, under the script: the ReturnCollection.
    automation::ObjectPtr lookup(int type, const std::string& script);

    void run(const std::string& sql) { shop_.shop().run(sql); }
    // The account set's file (for a trigger that makes the database refuse a write).
    std::string file() { return shop_.shop().path().string(); }
    sqldb::Value value(const std::string& sql);
    // The rows of a query, each as its columns joined with "|".
    std::string rows(const std::string& sql);
    // The tier's log texts ("A00701"), each followed by ";".
    std::string logTexts();

private:
    testsupport::ShopFixture shop_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};
