/*
 * Writes a small ring of warehouse transfers, each bill with two entries, dated so that the last
 * bill falls on the last day. With warehouses A, B and C the bills go A to B, B to C, C to A and A
 * to B again, on four successive days. A bill and its entries share the internal number drawn from
 * the ICStockBill counter.
 */
#include "DemoTransfers.h"

#include <cmath>
#include <cstdio>

#include "RowWriter.h"
#include "schema/Counters.h"

namespace schema {

namespace {

constexpr int kTransferBill = 41;
// Stands as the biller of all the bills and as the checker of the audited ones.
constexpr int kDemoChecker = 16394;

}  // namespace

void writeDemoTransfers(sqldb::DbConnection& db, const std::vector<int>& warehouses,
                        const std::vector<DemoTransferItem>& items, std::int64_t lastDay) {
    if (warehouses.size() < 2 || items.empty()) return;
    RowWriter bills(db, "ICStockBill",
                    {"FInterID", "FTranType", "FBillNo", "FDate", "FStatus", "FBillerID", "FCheckerID", "FCheckDate",
                     "FExplanation"});
    RowWriter entries(
        db, "ICStockBillEntry",
        {"FInterID", "FEntryID", "FItemID", "FUnitID", "FSCStockID", "FDCStockID", "FQty", "FPrice", "FAmount"});
    // One bill from each branch to the next, a day apart, and one more of
    // the last day from the first branch: three at least.
    const size_t count = warehouses.size() + 1;
    for (size_t n = 0; n < count; ++n) {
        const size_t from = n % warehouses.size();
        const size_t to = (from + 1) % warehouses.size();
        // The last bill is never audited, as its check would fall on the day after lastDay. With
        // four bills, the first and third are audited.
        const bool audited = n + 1 < count && n % 2 == 0;
        const std::int64_t day = lastDay - static_cast<std::int64_t>(count - 1 - n);
        sqldb::DateTime date = sqldb::fromDayNumber(day);
        sqldb::DateTime checked = sqldb::fromDayNumber(day + 1);
        checked.hour = 10;
        checked.minute = 30;
        const int interId = static_cast<int>(nextInternalId(db, "ICStockBill"));
        char number[16];
        std::snprintf(number, sizeof number, "DB%06d", static_cast<int>(n + 1));
        bills.insert({interId, kTransferBill, std::string(number), sqldb::formatDateTime(date), audited ? 1 : 0,
                      kDemoChecker, audited ? sqldb::Value(kDemoChecker) : sqldb::Value(0),
                      audited ? sqldb::Value(sqldb::formatDateTime(checked)) : sqldb::Value(), "店间调拨"});
        // Two lines a bill, of items taken in turn.
        for (int line = 0; line < 2; ++line) {
            // Wraps around the list: with three items the first bill takes items 0 and 1, the
            // second 2 and 0. A single item fills both lines.
            const DemoTransferItem& item = items[(n * 2 + static_cast<size_t>(line)) % items.size()];
            const double qty = 6.0 * (line + 1);
            entries.insert({interId, line + 1, item.itemId, item.unitId, warehouses[from], warehouses[to], qty,
                            item.costPrice, std::round(item.costPrice * qty * 100) / 100});
        }
    }
}

}  // namespace schema
