/*
 * Draws an internal id for each bill, splices those ids and the caller's item and stock ids into a
 * single SQL text, and sends it as one batch. The ids are drawn first because a bill's header and
 * entry rows must carry the same FInterID. Dates are worked out inside the batch from the start of
 * the current business period, so the bills move along with the system profile. The caller
 * therefore has to have the period settings and the matching t_PeriodDate row in place before the
 * call.
 */
#include "DemoHooking.h"

#include <string>

#include "schema/Counters.h"

namespace schema {

// The first item goes on the purchase side and the second on the sales side, while stockId is used
// on both receipts and on the sales-out bill. Amounts are written out, not calculated: the
// receipts carry 40 and 60, which add up to the 100 of HK-PI-001, so a changed quantity or price
// has to be changed on both sides. With a period starting on 1 March, HK-PI-001 falls on 10 March
// and HK-PI-002 on 3 April. Voucher id 9001 is a constant, so the database must not hold that
// voucher yet.
void writeDemoHookingBills(sqldb::DbConnection& db, int firstItem, int secondItem, int stockId) {
    // Returns the number as text because it is only used for building the SQL. Each call takes a
    // new id for the given table.
    auto id = [&](const char* table) { return std::to_string(nextInternalId(db, table)); };
    const std::string pi1 = id("ICPurchase"), pi2 = id("ICPurchase"), pi3 = id("ICPurchase");
    const std::string in1 = id("ICStockBill"), in2 = id("ICStockBill"), out1 = id("ICStockBill");
    const std::string ex1 = id("ICExpenses"), si1 = id("ICSale");
    // These are integers turned into digits, so they can be joined into the statement without
    // quoting. A text parameter added here would need escaping.
    const std::string a = std::to_string(firstItem), b = std::to_string(secondItem), w = std::to_string(stockId);
    // Days of the current business period ("IC" CurrentYear / CurrentPeriod) and of the next one.
    db.execute(
        "declare @start datetime, @next datetime\n"
        "select @start = p.FStartDate from t_PeriodDate p where p.FYear = (select convert(int, FValue) from "
        "t_SystemProfile where FCategory='IC' and FKey='CurrentYear') and p.FPeriod = (select convert(int, FValue) "
        "from t_SystemProfile where FCategory='IC' and FKey='CurrentPeriod')\n"
        "set @next = dateadd(month, 1, @start)\n"
        "insert into ICPurchase (FInterID, FBillNo, FTranType, FDate, FSupplyID, FPOStyle, FCheckerID) values (" +
        pi1 +
        ", 'HK-PI-001', 75, dateadd(day, 9, @start), 201, 251, 16394)\n"
        "insert into ICPurchaseEntry (FInterID, FEntryID, FItemID, FQty, FPrice, FAmount, FStdAmount) values (" +
        pi1 + ", 1, " + a +
        ", 10, 10, 100, 100)\n"
        "insert into ICPurchase (FInterID, FBillNo, FTranType, FDate, FSupplyID, FPOStyle, FCheckerID) values (" +
        pi2 +
        ", 'HK-PI-002', 75, dateadd(day, 2, @next), 202, 251, 16394)\n"
        "insert into ICPurchaseEntry (FInterID, FEntryID, FItemID, FQty, FPrice, FAmount, FStdAmount) values (" +
        pi2 + ", 1, " + a +
        ", 3, 10, 30, 30)\n"
        "insert into ICPurchase (FInterID, FBillNo, FTranType, FDate, FSupplyID, FPOStyle, FCheckerID, FVchInterID) "
        "values (" +
        pi3 +
        ", 'HK-PI-003', 75, dateadd(day, 3, @start), 201, 251, 16394, 9001)\n"
        "insert into ICPurchaseEntry (FInterID, FEntryID, FItemID, FQty, FPrice, FAmount, FStdAmount) values (" +
        pi3 + ", 1, " + a +
        ", 2, 10, 20, 20)\n"
        "insert into t_Voucher (FVoucherID, FGroupID, FNumber, FDate) values (9001, 1, 1, dateadd(day, 3, @start))\n"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FPOStyle, FCheckerID, FBillerID) "
        "values (" +
        in1 +
        ", 1, 'HK-IN-001', dateadd(day, 4, @start), 201, 251, 16394, 16394)\n"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FPrice, FAmount) values (" +
        in1 + ", 1, " + a + ", " + w +
        ", 4, 10, 40)\n"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FPOStyle, FCheckerID, FBillerID) "
        "values (" +
        in2 +
        ", 1, 'HK-IN-002', dateadd(day, 5, @start), 201, 251, 16394, 16394)\n"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FPrice, FAmount) values (" +
        in2 + ", 1, " + a + ", " + w +
        ", 6, 10, 60)\n"
        "insert into ICExpenses (FInterID, FBillNo, FTranType, FDate, FSupplyID, FShareCost, FCheckerID) values (" +
        ex1 +
        ", 'HK-EX-001', 77, dateadd(day, 6, @start), 201, 20305, 16394)\n"
        "insert into ICExpensesEntry (FInterID, FEntryID, FAmount) values (" +
        ex1 +
        ", 1, 15)\n"
        "insert into ICSale (FInterID, FBillNo, FTranType, FDate, FCustID, FSaleStyle, FCheckerID) values (" +
        si1 +
        ", 'HK-SI-001', 86, dateadd(day, 11, @start), 102, 101, 16394)\n"
        "insert into ICSaleEntry (FInterID, FEntryID, FItemID, FQty, FAmount, FTaxAmount, FStdAmount, FStdTaxAmount) "
        "values (" +
        si1 + ", 1, " + b +
        ", 5, 50, 8.5, 50, 8.5)\n"
        "insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FSaleStyle, FCheckerID, FBillerID) "
        "values (" +
        out1 +
        ", 21, 'HK-OUT-001', dateadd(day, 10, @start), 102, 100, 16394, 16394)\n"
        "insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FAmount) values (" +
        out1 + ", 1, " + b + ", " + w + ", 5, 0)\n");
}

}  // namespace schema
