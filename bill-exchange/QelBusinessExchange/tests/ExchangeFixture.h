#pragma once
// An account set with a small shop for the bill exchange: two warehouses,
// a plain item (10), a shelf-life item (11) and a batch-managed item (12),
// the retail customer, a department, a salesman, and the login of the
// account set's super user.
#include <gtest/gtest.h>

#include <string>

#include "QelBusinessExchange/Registration.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/RightsTable.h"
#include "hostui/HostWindows.h"
#include "sqldb/BatchResult.h"
#include "system/TemporarySettings.h"
#include "testsupport/TestDatabase.h"

namespace exchangetest {

// The rows of a result's last set, fields joined by "|", rows by ";".
inline std::string joinedRows(sqldb::BatchResult result) {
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

// Terminal 01 on 2024-05-02: ticket 0100001 sells 3 water for 117 and 5
// yoghurt for 10, ticket 0100002 returns one water; terminal 02 sells 2
// biscuits. Yoghurt (shelf life) has batches of 4 (expiring first) and 10.
inline const char* const kSaleDay = R"(
insert into ICInventory (FItemID, FStockID, FBatchNo, FKFDate, FKFPeriod, FQty) values
    (10, 1, '', '', 0, 100), (11, 1, '', '2024-04-01', 30, 4), (11, 1, '', '2024-04-20', 30, 10), (12, 1, 'B1', '', 0, 20);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, FSalePrice, FSaleMoney,
    FSecSaleQty, FSecSalePrice, FSellWay) values
    (1, '0100001', '2024-05-02 09:00', 1, 10, 901, 3, 39, 117, 3, 39, 'A'),
    (2, '0100001', '2024-05-02 09:00', 1, 11, 901, 5, 2, 10, 5, 2, 'A'),
    (1, '0100002', '2024-05-02 10:00', 1, 10, 901, 1, 39, 39, 1, 39, 'B'),
    (1, '0200001', '2024-05-02 11:00', 1, 12, 901, 2, 5, 10, 2, 5, 'A'),
    (1, '0100003', '2024-05-03 08:00', 1, 10, 901, 1, 39, 39, 1, 39, 'A');
insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values
    ('0100001', '2024-05-02 09:00', '01', 100), ('0100001', '2024-05-02 09:00', '02', 27);
)";

// Registers the platform and the library once per process.
inline void registerOnce() {
    static bool done = [] {
        hostui::registerPlatform();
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
        auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                         .findUser(16394);
        props_ = host::HostSession::begin(connection, *admin);
    }
    ~ExchangeTest() override { host::HostSession::end(); }

    // The rows of a query, fields joined by "|", rows by ";".
    std::string rows(const std::string& sql) { return joinedRows(shop_.run(sql)); }
    void run(const std::string& sql) { shop_.run(sql); }

    sys::TemporarySettings settings_;
    testsupport::TestDatabase shop_;
    std::string props_;
};

}  // namespace exchangetest
