#pragma once
// The SQL of the retail reports, built from a report's filter with every
// value bound ("?"). One builder per report id (a table row each):
//
// 10801 retail journal, one row per sale line (FSumSort 1): FID, FOperDate,
//   FNumber, FName, FModel, FBrNo, FAuxiName, FAuxPropName, FUnitName, FQty,
//   FSalePrice, FSaleAmount, FPrice, FAmount, FDiscRate, FDiscountAmount,
//   FSaleWay, FDiscountType, FCashierID, FCashier, Fstocknum, Fstockname,
//   FPos, FMemo, FVoucherNo. Returns count negative. Keys: BDate, EDate,
//   BLowNo (ticket number contains), BItemNumber/EItemNumber,
//   BStockNumber/EStockNumber and BStockNum/EStockNum (the branch's
//   warehouse), BCashier, BSaler, BPos, BMCNumber, BBrand (contains),
//   BBranchNum/EBranchNum, AuxPropName.
// 10804 cashier summary from the cashier day totals: FID and FCashierName
//   and FCashierNumber (GroupBy 0), FOperDate (ShowByDay 1), "Col" + pay
//   way per pay way of the period but gifts, FRmbTotal, FBDate, FEDate;
//   a total row (FSumSort 101). Keys: BDate, EDate (whole days),
//   BCashier/eCASHIER, BBranchNum/EBranchNum, GroupBy, ShowByDay.
// 10805 salesclerk commission per sale line with subtotals per salesclerk
//   (GroupBy 0) or salesclerk and item (1) (101) and a total (102). Keys:
//   BDate, EDate, BItemNumber/EItemNumber, BSaleMan/ESaleMan,
//   BBusinessMan/EBusinessMan, BBranch/EBranch, BarCode, GroupBy,
//   DisSumOnly.
// 10808 promotion sales (the promotion discount types); detail (ByLevel 0)
//   with a total, or grouped by promotion type, brand or main supplier
//   (Groupby 0, 1, 2) with subtotals. Keys: BDate, EDate, FPriceBillNo,
//   BItemNumber/EItemNumber, FSupNum, BBrand, BBranchNum/EBranchNum,
//   ByLevel, GroupBy, SumOnly.
// 10809 cashier discounts (the cashier discount types) per line with
//   subtotals per cashier and a total. Keys: BDate, EDate,
//   BBranchNum/EBranchNum, BCashier/ECashier, BItemNumber/EItemNumber,
//   FSupNum, BBrand, SumOnly.
// 10803 retail summary (RetailSummaryQuery.cpp) per group (GroupBy 0 to 7)
//   and item: FNo, FID, FNumber ... FAvgDaySaleAmt; subtotals (101), total
//   (102). Keys: BDate, EDate (both needed), BItemNumber/EItemNumber,
//   BStock/EStock, ItemName, BSupply, BBrand, BBranchNum/EBranchNum,
//   GroupBy, ClassLevel, SumOnly.
// 10802 cashier journal (CashierJournalQuery.cpp), one row per payment.
//   Keys: BDate, EDate, BCashier/ECashier, BPos, BPayWay, BMCNumber,
//   BCardNumber (exact), BBranchNum/EBranchNum; the login's rights.
// 10818 receipts statistics (ReceiptsStatisticsQuery.cpp) per branch and
//   day: FHtczAmt, FSaleAmt, "Col" + pay way, FRmbTotal. Keys: BDate,
//   EDate (whole days), BBranchNum/EBranchNum.
// 10601 transfer monitor (TransferMonitorQuery.cpp), one row per transfer
//   line. Keys: BDate, EDate, BBranchNum/EBranchNum (receiving),
//   BoutBranchNum/EoutBranchNum, BItemNumber/EItemNumber, disstatus 0/1/2;
//   the login's rights on both shops.
// A key of these four that the report cannot apply is an error.
// Columns that no record of the account set feeds (promotion documents,
// commission rules, customers and salesmen of a POS sale, assemblers) come
// back empty, and a filter on them matches no row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}
namespace lumo {
class Dictionary;
}

namespace host {

struct RetailReportQuery {
    std::string sql;
    std::vector<sqldb::Value> values;
};

// Who asks: the user's id and the item classes under data rights.
struct RetailReportLogin {
    int32_t userId = 0;
    std::vector<int32_t> rightsClasses;
};

// The discount types each report counts.
extern const char* const kPromotionDiscountTypes[2];
extern const char* const kCashierDiscountTypes[2];

// nullopt for an id without a query. Errors (-7000) for a filter value of
// the wrong kind.
std::optional<RetailReportQuery> retailReportQuery(int32_t rptId, const lumo::Dictionary& filter,
                                                   const RetailReportLogin& login, ado::Connection& accountSet);

}  // namespace host
