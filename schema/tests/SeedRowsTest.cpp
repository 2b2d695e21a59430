// The rows every new account set starts with.

#include <gtest/gtest.h>

#include <string>

#include "sqldb/DateTime.h"
#include "sqldb/ProcedureRegistry.h"
#include "testsupport/TestDatabase.h"

namespace {

// Googletest makes a new fixture object for each TEST_F, so accountSet() is called again before
// every test here, and count and text query the database of the running test.
class SeedRows : public ::testing::Test {
protected:
    // Reads the first cell without checking that there is one, so it is meant for "select
    // count(*)" queries, which return one row even when nothing matches.
    std::int64_t count(const std::string& sql) { return accountSet.run(sql).firstResultSet()->at(0, 0).toInteger(); }
    std::string text(const std::string& sql) {
        // The result is held in a variable because rows points into it and is used after this
        // statement.
        auto result = accountSet.run(sql);
        auto* rows = result.firstResultSet();
        // The marker keeps a missing row apart from a row whose value is empty, and shows up in
        // the failure message in place of the expected value.
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : "<no row>";
    }
    testsupport::TestDatabase accountSet = testsupport::TestDatabase::accountSet();
};

// Requires exactly one row for each key: 0 means the setting is missing, 2 that it was seeded
// twice. The key is streamed into the message because the counts alone would not say which setting
// failed.
TEST_F(SeedRows, MemberSettingsHaveTheirRows) {
    // The member settings window only updates rows, so all of them must exist.
    for (const char* key : {"MCType",          "SVCType",          "CardNumProfix",     "CardNumSuffix",
                            "GoodsPointWork",  "CoverCardNum",     "PrintCardNum",      "UptMemMsgDirect",
                            "PrintMemName",    "BranchShareMem",   "ManPointRuleIndep", "SetVipGiftAtZb",
                            "SVCardShareType", "LeaveAmount",      "DailyAmtLimit",     "MaxFillAmount",
                            "MothlyAmtLimit",  "AllowFillPlusAmt", "PrintCardShowNum",  "InputPSWOverLim",
                            "LimitAmount",     "PosSavingServerDb"}) {
        EXPECT_EQ(
            count(std::string("select count(*) from t_SystemProfile where FCategory = 'VIP' and FKey = '") + key + "'"),
            1)
            << key;
    }
}

TEST_F(SeedRows, InventorySettingsDescribeAnOpenBusinessPeriod) {
    // The expected values come from the clock, not from constants. In May 2024 they are "2024" and
    // "5": std::to_string puts no zero before the month, so the stored period must have none
    // either.
    auto today = sqldb::now();
    EXPECT_EQ(text("select FValue from t_SystemProfile where FCategory = 'IC' and FKey = 'CurrentYear'"),
              std::to_string(today.year));
    EXPECT_EQ(text("select FValue from t_SystemProfile where FCategory = 'IC' and FKey = 'StartPeriod'"),
              std::to_string(today.month));
    EXPECT_EQ(text("select FValue from t_SystemProfile where FCategory = 'IC' and FKey = 'ICClosed'"), "1");
    // The hooking settings are all read as numbers and must exist.
    EXPECT_EQ(count("select count(*) from t_SystemProfile where FCategory = 'IC' and FKey in ('NoHookPIWhenDiffQty',"
                    "'NoHookSIWhenDiffQty','ClearExpenseWhenUnHook','SkipCheckWhenZeroQty','MakeZanGuVoucher',"
                    "'PurchaseSupportPartiallyHook','SaleSupportPartiallyHook','ZanGuMethod')"),
              8);
    // Pins the size of the whole category without naming its keys; seeding another POS setting
    // means changing this number.
    EXPECT_EQ(count("select count(*) from t_SystemProfile where FCategory = 'POS'"), 10);
    EXPECT_EQ(text("select FValue from t_SystemProfile where FCategory = 'GL' and FKey = 'FBWB'"), "1");
    EXPECT_EQ(count("select count(*) from t_Currency where FCurrencyID = 1 and FScale = 2"), 1);
}

TEST_F(SeedRows, PeriodsCoverTheCalendarMonths) {
    // 50 years of 12 periods make 600 rows. The same total is expected below from a query that
    // accepts only well-formed periods, so together they show that no row lies outside the years
    // or breaks the month rule.
    EXPECT_EQ(count("select count(*) from t_PeriodDate"), 50 * 12);
    // 2024 is a leap year, so the period has to end on the 29th. The first ten characters are
    // compared to leave out any time of day.
    auto february = accountSet.run("select FStartDate, FEndDate from t_PeriodDate where FYear = 2024 and FPeriod = 2");
    EXPECT_EQ(february.firstResultSet()->at(0, 0).toText().substr(0, 10), "2024-02-01");
    EXPECT_EQ(february.firstResultSet()->at(0, 1).toText().substr(0, 10), "2024-02-29");
    // Every period is its calendar month, from its first day to its last, each
    // ending the day before the next begins, 2000 to 2049 without a gap.
    EXPECT_EQ(count("select count(*) from t_PeriodDate where FYear between 2000 and 2049 and FPeriod between 1 and 12 "
                    "and year(FStartDate) = FYear and month(FStartDate) = FPeriod and day(FStartDate) = 1 "
                    "and FEndDate = dateadd(day, -1, dateadd(month, 1, FStartDate))"),
              50 * 12);
    // A century year is a leap year only when 400 divides it, as it does 2000. Style 120 cut to
    // ten characters gives yyyy-mm-dd.
    EXPECT_EQ(text("select convert(varchar(10), FEndDate, 120) from t_PeriodDate where FYear = 2000 and FPeriod = 2"),
              "2000-02-29");
    EXPECT_EQ(text("select convert(varchar(10), FEndDate, 120) from t_PeriodDate where FYear = 2049 and FPeriod = 12"),
              "2049-12-31");
}

TEST_F(SeedRows, RetailBaseDataTypesNameTheirTables) {
    struct Case {
        int type;
        const char* table;
    };
    // Only the first entry spells out Case: the list's element type is deduced from it, and the
    // plain braces after it are then converted to that type.
    for (auto [type, table] : {Case{47, "T_Pos_RegPos"},
                               {48, "t_LS_Shift"},
                               {49, "T_Pos_cashier"},
                               {620, "T_Pos_Function"},
                               {621, "T_Pos_Counter"},
                               {622, "T_Pos_ShopMan"},
                               {623, "T_Branch_Group_Info"},
                               {624, "T_Pos_PaymentType"},
                               {625, "T_Pos_PaymentType"},
                               {626, "T_Pos_CounterFeeInfo"}}) {
        // The comparison is of strings and heeds case, so the tables must be stored with the very
        // capitals listed here, such as "T_Pos_cashier". Types 624 and 625 name the same table.
        EXPECT_EQ(text("select FSQLTableName from t_BaseDataItem where FItemClassID = " + std::to_string(type)), table)
            << type;
    }
}

TEST_F(SeedRows, BuiltInRetailRecords) {
    // The identifiers in these queries are text, so '0000' and '001' must keep their leading
    // zeros.
    EXPECT_EQ(text("select FSaleName from T_Pos_ShopMan where FSaleId = '0000'"), "缺省营业员");
    EXPECT_EQ(text("select FGroupName from T_Branch_Group_Info where FItemID = 1 and FGroupID = '001'"), "所有店");
    EXPECT_EQ(count("select count(*) from T_Pos_PaymentType where FPayFlag = '0'"), 14);
    // A lower bound, 21 or more, so adding functions does not break the test, while the number of
    // payment types above is exact.
    EXPECT_GT(count("select count(*) from T_Pos_Function where Type = '1'"), 20);
    // Two function keys never share a key.
    EXPECT_EQ(count("select count(*) from (select FPosKey from T_Pos_Function group by FPosKey having count(*) > 1) d"),
              0);
    EXPECT_EQ(text("select FName from t_SubMessage where FTypeID = 101 and FInterID = 100"), "现销");
}

TEST_F(SeedRows, AdministratorIsInTheAdministratorsGroupWithoutPassword) {
    // Inner joins drop the user if any link is missing, giving 0, and repeat it for each matching
    // group, so a second administrators' membership would give 2.
    EXPECT_EQ(count("select count(*) from t_User u join t_Group g on g.FUserID = u.FUserID "
                    "join t_UserGroup ug on ug.FGroupID = g.FGroupID "
                    "where u.FUserID = 16394 and ug.FIsAdmin = 1 and u.FForbidden = 0"),
              1);
    // Asks for null itself; an empty string in the column would not be counted.
    EXPECT_EQ(count("select count(*) from t_User where FUserID = 16394 and FPasswordHash is null"), 1);
}

TEST_F(SeedRows, InventoryCatalogues) {
    // Types 21 and 29 share one head table, so a row there is not told apart by its table alone.
    EXPECT_EQ(text("select FHeadTable from ICTransactionType where FID = 21"), "ICStockBill");
    EXPECT_EQ(text("select FHeadTable from ICTransactionType where FID = 29"), "ICStockBill");
    EXPECT_EQ(text("select FHeadTable from ICTransactionType where FID = 80"), "ICSale");
    EXPECT_EQ(text("select FTableName from ICClassType where FID = 1000002"), "ICSale");
    EXPECT_EQ(count("select count(*) from t_CheckLockTable"), 1);
    EXPECT_EQ(text("select FTypeName from t_DataTypeInfo where FDataType = 200"), "varchar");
    EXPECT_EQ(count("select count(*) from t_DataTypeInfo where FDataType = 131 and FMaxPrecision = 38"), 1);
}

TEST_F(SeedRows, EverySupportedProcedureIsRegistered) {
    auto result = accountSet.run("select FProcName from t_SupportedProc");
    auto* names = result.firstResultSet();
    // Ends the test on a wrong count. A procedure added to the seed rows needs this number raised.
    ASSERT_EQ(names->rowCount(), 6u);
    for (size_t i = 0; i < names->rowCount(); ++i) {
        // The rows only name procedures; their code is looked up in the registry of the running
        // program, so a seeded name without a registered procedure fails here.
        EXPECT_TRUE(sqldb::ProcedureRegistry::instance().findProcedure(names->at(i, 0).toText()))
            << names->at(i, 0).toText();
    }
}

}  // namespace
