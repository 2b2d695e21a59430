// The account set's stored procedures, called as the data-access layers call
// them: by name through the procedure registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/HostProcedures.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"
#include "testsupport/TestDatabase.h"

namespace {

using sqldb::ProcedureArgument;
using sqldb::Value;

class HostProcedures : public ::testing::Test {
protected:
    sqldb::ProcedureCall call(const std::string& name, std::vector<ProcedureArgument> args) {
        return sqldb::ProcedureRegistry::instance().invoke(accountSet.db(), name, args);
    }
    Value output(const std::string& name, std::vector<ProcedureArgument> args, const std::string& parameter) {
        auto done = call(name, std::move(args));
        return done.argument(parameter);
    }
    int inUse(const std::string& procedure, int type, const std::string& id) {
        return call(procedure, {{"", type}, {"", id}}).returnValue;
    }

    testsupport::TestDatabase accountSet = testsupport::TestDatabase::accountSet();
};

TEST_F(HostProcedures, GetICMaxNumCountsFromAThousandPerTable) {
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1000);
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICStockBill"}}, "@FInterID").toInteger(), 1001);
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICSale"}}, "@FInterID").toInteger(), 1000);
    accountSet.run("update ICMaxNum set FMaxNum = 0 where FTableName = 'ICSale'");
    EXPECT_EQ(output("GetICMaxNum", {{"@TableName", "ICSale"}}, "@FInterID").toInteger(), 1000);
    EXPECT_THROW(call("GetICMaxNum", {{"@TableName", "  "}}), sqldb::DbError);
}

TEST_F(HostProcedures, GetICMaxNumSharesItsCountWithTheBillWriters) {
    accountSet.run("insert into ICMaxNum (FTableName, FMaxNum) values ('ICStockBill', 1500)");
    EXPECT_EQ(output("GetICMaxNum", {{"", "ICStockBill"}}, "@FInterID").toInteger(), 1501);
    auto stored = accountSet.run("select FMaxNum from ICMaxNum where FTableName = 'ICStockBill'");
    EXPECT_EQ(stored.firstResultSet()->at(0, 0).toInteger(), 1501);
}

TEST_F(HostProcedures, GetICBillNoNumbersEachBillKindByItsRule) {
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000001");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 0}}, "@BilliD").toText(), "RK000002");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 3}}, "@BilliD").toText(), "DB000001");
    accountSet.run(
        "update t_BillNoRule set FPrefix = 'PD-', FLength = 3, FCurNo = 999 where FSource = 1 and FBillType = 4");
    EXPECT_EQ(output("GetICBillNo", {{"@BillType", 4}}, "@BilliD").toText(), "PD-1000");
}

TEST_F(HostProcedures, GetICBillNoRefusesAKindWithoutRule) {
    EXPECT_THROW(call("GetICBillNo", {{"@BillType", 7}}), sqldb::DbError);
    EXPECT_THROW(call("GetICBillNo", {{"@BillType", Value()}}), sqldb::DbError);
}

TEST_F(HostProcedures, PeriodFromDateFindsTheMonth) {
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-05-17 15:30:00"}}, "@Period").toInteger(), 5);
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-02-29 23:59:59"}}, "@Period").toInteger(), 2);
    EXPECT_EQ(output("sp_PeriodFromDate", {{"@Date", "2024-03-01"}}, "@Period").toInteger(), 3);
}

TEST_F(HostProcedures, PeriodFromDateRefusesDatesOutsideEveryPeriod) {
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", "1999-12-31"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", "not a date"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_PeriodFromDate", {{"@Date", Value()}}), sqldb::DbError);
}

TEST_F(HostProcedures, PeriodStartEndGivesTheFirstAndLastDay) {
    auto done = call("GetPeriodStartEnd", {{"aYear", 2024}, {"aPeriod", 2}});
    EXPECT_EQ(done.argument("aPeriodStart").toText().substr(0, 10), "2024-02-01");
    EXPECT_EQ(done.argument("aPeriodEnd").toText().substr(0, 10), "2024-02-29");
    EXPECT_THROW(call("GetPeriodStartEnd", {{"aYear", 2024}, {"aPeriod", 13}}), sqldb::DbError);
}

TEST_F(HostProcedures, ObjectInUseFollowsTheBusinessTables) {
    accountSet.run(
        "insert into T_Pos_SaleList (FFlowNo, FOperDate, FBranchId, FItemID, FCashierNo, FSaleMan, FCounterNo) "
        "values ('0320240501000001', '2024-05-01', 11, 10001, '0101', '0002', 'G1')\n"
        "insert into T_Pos_Counter (FItemID, FNumber, FName) values (5, 'G1', '水果专柜')\n"
        "insert into T_Pos_Counter (FItemID, FNumber, FName) values (6, 'G2', '珠宝专柜')\n"
        "insert into T_Pos_PayList (FFlowNo, FOperDate, FPayWay, FPayAmount) values ('0320240501000001', '2024-05-01', "
        "'CRD', 10)\n"
        "insert into T_Pos_VipType (FTypeId, type_name) values ('01', '金卡')\n"
        "insert into T_Pos_VipType (FTypeId, type_name) values ('02', '银卡')\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType) values ('V001', '01')\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType) values ('V002', '01')\n"
        "insert into T_Pos_VipGiftList (FCardId, flag, FVipNum) values ('V001', '3', 10)\n"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FDeptID) "
        "values (1000, 21, 'XOUT000001', '2024-05-01', 101, 301)\n"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID) values (1000, 1, 10002, 12)\n");
    struct Case {
        const char* procedure;
        int type;
        const char* id;
        int expected;
    };
    const Case cases[] = {
        {"sp_ObjectInUsed", 47, "03", 1},          {"sp_ObjectInUsed", 47, "04", 0},
        {"sp_ObjectInUsed", 49, "0101", 1},        {"sp_ObjectInUsed", 49, "0102", 0},
        {"sp_ObjectInUsed", 621, "5", 1},          {"sp_ObjectInUsed", 621, "6", 0},
        {"sp_ObjectInUsed", 622, "0002", 1},       {"sp_ObjectInUsed", 622, "0003", 0},
        {"sp_ObjectInUsed", 624, "CRD", 1},        {"sp_ObjectInUsed", 624, "CHQ", 0},
        {"sp_ObjectInUsed", 623, "1", 0},          {"sp_ObjectInUsed", 626, "1", 0},
        {"sp_ObjectInUsed", 1, "101", 1},          {"sp_ObjectInUsed", 1, "102", 0},
        {"sp_ObjectInUsed", 2, "301", 1},          {"sp_ObjectInUsed", 4, "10002", 1},
        {"sp_ObjectInUsed", 4, "10001", 1},        {"sp_ObjectInUsed", 4, "10003", 0},
        {"sp_ObjectInUsed", 5, "12", 1},           {"sp_ObjectInUsed", 5, "13", 0},
        {"sp_ObjectInUsed_Retail", 50, "V001", 1}, {"sp_ObjectInUsed_Retail", 50, "V002", 0},
        {"sp_ObjectInUsed_Retail", 51, "01", 1},   {"sp_ObjectInUsed_Retail", 51, "02", 0},
        {"sp_ObjectInUsed_Retail", 49, "0101", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inUse(c.procedure, c.type, c.id), c.expected) << c.procedure << " " << c.type << " " << c.id;
    }
}

TEST_F(HostProcedures, ObjectInUseFailsClosed) {
    // Neither an unknown type, nor an id of the wrong form, nor a broken
    // database may read as "not in use".
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 9999}, {"", "1"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 621}, {"", "G1"}}), sqldb::DbError);
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 49}, {"", Value()}}), sqldb::DbError);
    accountSet.run("drop table T_Pos_CasherDaysum");
    EXPECT_THROW(call("sp_ObjectInUsed", {{"", 49}, {"", "0199"}}), sqldb::DbError);
}

TEST_F(HostProcedures, ProceduresRunFromTsqlBatches) {
    auto result = accountSet.run(
        "declare @id int, @no varchar(30), @period int\n"
        "exec GetICMaxNum 'ICSale', @id output\n"
        "exec GetICBillNo @BillType = 1, @BilliD = @no output\n"
        "exec sp_PeriodFromDate '2024-07-04', @period output\n"
        "select @id, @no, @period");
    auto* row = result.lastResultSet();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->at(0, 0).toInteger(), 1000);
    EXPECT_EQ(row->at(0, 1).toText(), "CK000001");
    EXPECT_EQ(row->at(0, 2).toInteger(), 7);
}

}  // namespace
