// A POS bill run whose database can take no more writes (its files may grow
// no further, as on a full disk) stops at the first bill that meets it and
// tells the clerk once how many bills were made and why the rest were not,
// in the user's language with the engine's text as the detail; the bills
// made are whole, and a rerun once there is room makes the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "automation/Object.h"
#include "sqldb/Database.h"
#include "system/SettingsStore.h"
#include "testsupport/ChildProcess.h"
#include "ui/Session.h"

namespace {

// May 2024 is the inventory's period; sixteen terminals each sell one bottle
// of water on 2 May: sixteen bills, written eight to a transaction.
std::string sixteenTerminals() {
    std::string sql = R"(
update t_SystemProfile set FValue='2024' where FCategory='IC' and FKey='CurrentYear';
update t_SystemProfile set FValue='5' where FCategory='IC' and FKey='CurrentPeriod';
delete from t_PeriodDate where FYear=2024 and FPeriod=5;
insert into t_PeriodDate (FYear, FPeriod, FStartDate, FEndDate) values (2024, 5, '2024-05-01', '2024-05-31');
insert into ICInventory (FItemID, FStockID, FBatchNo, FKFDate, FKFPeriod, FQty) values (10, 1, '', '', 0, 100);
insert into T_Pos_SaleList (FComNo, FFlowNo, FOperDate, FBranchId, FItemID, FUnitID, FSaleQty, FSalePrice, FSaleMoney,
    FSecSaleQty, FSecSalePrice, FSellWay) values )";
    for (int terminal = 10; terminal < 26; ++terminal)
        sql += (terminal > 10 ? ",\n" : "") + std::string("(1, '") + std::to_string(terminal) +
               "00001', '2024-05-02 09:00', 1, 10, 901, 1, 3, 3, 1, 3, 'A')";
    return sql + ";\n";
}

// The clerk's run: the dates and department chosen, the question answered,
// and one message box answered.
const char* const kOneRun = R"(
    set dtpStart 2024-05-02
    set dtpEnd 2024-05-02
    pick cmbDept 门店部
    click cmdRun
    answer Yes
    answer OK
    click cmdExit
)";

void showSaleBillForm() { automation::CreateObject("QelBusinessExchange.CreateSaleBill")->call("Show"); }

class SaleRunStop : public exchangetest::ExchangeTest {
protected:
    SaleRunStop() : ExchangeTest(sixteenTerminals()) {}

    // The run in a child process, logged in on its own, whose files may grow
    // by `room` bytes at most beyond the log of writes as it stands: the
    // texts of the boxes it showed ("unfinished" first when the script could
    // not run to its end).
    std::vector<std::string> runWithRoom(std::uintmax_t room) {
        // What was written so far goes into the database file.
        shop_.db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const std::string report = testsupport::inChildProcess([&] {
            host::ShopConnection connection;
            connection.connectString = "Provider=SQLite;Data Source=" + shop_.path().string();
            auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                             .findUser(16394);
            host::HostSession::begin(connection, *admin);
            std::error_code none;
            const auto logged = std::filesystem::file_size(shop_.path().string() + "-wal", none);
            testsupport::limitFileSize((none ? 0 : logged) + room);
            ui::Session s(kOneRun);
            showSaleBillForm();
            std::string boxes = s.finished() ? "" : std::string("unfinished") + kEnd;
            for (const auto& d : s.dialogs()) boxes += d.request.text + kEnd;
            return boxes;
        });
        std::vector<std::string> boxes;
        std::size_t at = 0;
        for (std::size_t end; (end = report.find(kEnd, at)) != std::string::npos; at = end + 1)
            boxes.push_back(report.substr(at, end - at));
        if (at < report.size()) boxes.push_back(report.substr(at));  // a failure's words
        return boxes;
    }
    static constexpr char kEnd = '\x1e';  // ends each box's text
};

TEST_F(SaleRunStop, AFullDiskStopsTheRunWithOneMessageAndTheRerunMakesTheRest) {
    // Room for the first eight bills, not for the next eight.
    const auto boxes = runWithRoom(150 * 1024);
    // The question, then one message: how many were made, why not the rest, the engine's words below.
    ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
    const std::string& told = boxes[1];
    const std::string made = rows("select count(*) from ICStockBill where FTranType=21");
    EXPECT_GT(std::stoi(made), 0) << told;
    EXPECT_LT(std::stoi(made), 16) << told;
    EXPECT_EQ(told.rfind("共生成 [" + made + "] 张单据，其余的单据没有生成：", 0), 0u) << told;
    EXPECT_NE(told.find("数据写不进去"), std::string::npos) << told;
    EXPECT_NE(told.find("\n详细信息: disk I/O error"), std::string::npos) << told;
    // The bills made are whole: each has its entry, its invoice and its ticket.
    EXPECT_EQ(rows("select count(*) from ICStockBillEntry"), made);
    EXPECT_EQ(rows("select count(*) from ICSale"), made);
    EXPECT_EQ(rows("select count(*) from T_Pos_Build_Bill"), made);

    ui::Session s(kOneRun);
    showSaleBillForm();
    EXPECT_TRUE(s.finished());
    ASSERT_EQ(s.dialogs().size(), 2u);
    EXPECT_EQ(s.dialogs()[1].request.text,
              "成功生成单据！共生成 [" + std::to_string(16 - std::stoi(made)) + "] 张单据。");
    EXPECT_EQ(rows("select count(*) from ICStockBill where FTranType=21"), "16");
}

// A run while another process holds the shop's database: the first bill
// waits the lock wait out, and the run stops there with one message rather
// than waiting it out again for every bill and telling each; nothing is
// written, and the rerun once the shop is free makes every bill.
TEST_F(SaleRunStop, AShopAnotherProcessHoldsStopsTheRunAtTheFirstBillWithOneMessage) {
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds", int64_t{1});
    {
        sqldb::Database holder(shop_.path().string());
        holder.exec("BEGIN IMMEDIATE");
        ui::Session s(kOneRun);
        showSaleBillForm();
        holder.exec("ROLLBACK");
        EXPECT_TRUE(s.finished()) << "more than one message";
        ASSERT_EQ(s.dialogs().size(), 2u);
        const std::string& told = s.dialogs()[1].request.text;
        EXPECT_EQ(told.rfind("共生成 [0] 张单据，其余的单据没有生成：数据库正被其他用户使用", 0), 0u) << told;
    }
    EXPECT_EQ(rows("select count(*) from ICStockBill"), "0");
    ui::Session s(kOneRun);
    showSaleBillForm();
    ASSERT_EQ(s.dialogs().size(), 2u);
    EXPECT_EQ(s.dialogs()[1].request.text, "成功生成单据！共生成 [16] 张单据。");
}

}  // namespace
