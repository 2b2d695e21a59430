#pragma once
// An account set with a small shop for the bill exchange: two warehouses,
// a plain item (10), a shelf-life item (11) and a batch-managed item (12),
// the retail customer, a department, a salesman, and the login of the
// account set's super user.
#include <gtest/gtest.h>

#include <string>

#include "QelBusinessExchange/Registration.h"
#include "host/AccountSet.h"
#include "host/HostServices.h"
#include "host/HostSession.h"
#include "host/RightsTable.h"
#include "sqldb/BatchResult.h"
#include "system/TemporarySettings.h"
#include "testsupport/TestDatabase.h"

namespace exchangetest {

inline const char* const kShop = R"(
insert into t_Stock (FItemID, FNumber, FName) values (1, '01', '一店仓'), (2, '02', '二店仓');
insert into t_MeasureUnit (FMeasureUnitID, FItemID, FUnitGroupID, FNumber, FName, FCoefficient) values (901, 901, 9, '01', '个', 1);
insert into t_ICItem (FItemID, FNumber, FName, FUnitID, FBatchManager, FISKFPeriod, FSecCoefficient)
    values (10, 'P10', '矿泉水', 901, 0, 0, 0), (11, 'S11', '酸奶', 901, 0, 1, 0), (12, 'B12', '饼干', 901, 1, 0, 2);
insert into t_Organization (FItemID, FNumber, FName) values (500, 'C01', '零售客户');
insert into t_Department (FItemID, FNumber, FName) values (600, 'D01', '门店部');
insert into t_Emp (FItemID, FNumber, FName) values (700, 'E01', '王芳');
insert into T_Pos_PaymentType (FPayWay, FPayName) values ('01', '现金'), ('02', '银行卡');
)";

// Registers the platform and the library once per process.
inline void registerOnce() {
    static bool done = [] {
        host::registerPlatform();
        QelBusinessExchange::registerClasses();
        return true;
    }();
    (void)done;
}

class ExchangeTest : public ::testing::Test {
protected:
    explicit ExchangeTest(const std::string& rows = {})
        : shop_(testsupport::TestDatabase::accountSet(std::string(kShop) + rows)) {
        registerOnce();
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + shop_.path().string();
        auto admin =
            host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}")).findUser(16394);
        props_ = host::HostSession::begin(connection, *admin);
    }
    ~ExchangeTest() override { host::HostSession::end(); }

    // The rows of a query, fields joined by "|", rows by ";".
    std::string rows(const std::string& sql) {
        auto result = shop_.run(sql);
        auto* set = result.lastResultSet();
        std::string out;
        if (!set) return out;
        for (std::size_t r = 0; r < set->rowCount(); ++r) {
            if (r) out += ";";
            for (std::size_t c = 0; c < set->columnCount(); ++c) {
                if (c) out += "|";
                auto v = set->at(r, c);
                out += v.isNull() ? "NULL" : v.toText();
            }
        }
        return out;
    }
    void run(const std::string& sql) { shop_.run(sql); }

    sys::TemporarySettings settings_;
    testsupport::TestDatabase shop_;
    std::string props_;
};

}  // namespace exchangetest
