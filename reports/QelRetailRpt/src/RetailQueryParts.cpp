/*
 * Builds the SQL pieces that the retail reports' queries share and hands each report's builder to
 * the data service. withSums joins a report's columns and conditions to kSaleLines in one batch
 * that fills #r, reads it and drops it. The texts depend on one another: the column lists use the
 * table aliases of kSaleLines, and kLineSums uses the column names of discountedLines.
 */
#include "RetailQueryParts.h"

#include "ado/Connection.h"

namespace QelRetailRpt::retailquery {

const char* const kPromotionDiscountTypes[2] = {"促销特价", "促销折扣"};
const char* const kCashierDiscountTypes[2] = {"单品折扣", "整单折扣"};

void registerQuery(int32_t rptId, QueryBuilder build) {
    host::RetailReportData::registerQuery(
        rptId, [build](const lumo::Dictionary& filter, const RetailReportLogin& login, ado::Connection& db) {
            return build(FilterReader(filter), login, db);
        });
}

// Returns count negative: quantities are stored positive.
constexpr const char* kSign = "(case s.FSellWay when 'B' then -1 else 1 end)";

// Left joins keep a sale line whose item, card or other record is missing. The closing "where 1 =
// 1" lets Conditions append " and ..." directly.
const char* const kSaleLines =
    " from T_Pos_SaleList s"
    " left join t_ICItem i on i.FItemID = s.FItemID"
    " left join t_MeasureUnit u on u.FMeasureUnitID = s.FUnitID"
    " left join t_AuxItem a on a.FItemID = s.FAuxPropID"
    " left join T_Pos_cashier h on h.FCashierNo = s.FCashierNo"
    " left join t_Stock b on b.FItemID = s.FBranchId"
    " left join T_Pos_ShopMan m on m.FSaleId = s.FSaleMan"
    " left join T_Pos_VipRecord c on c.FCardId = s.FCardId"
    " left join t_Supplier sp on sp.FItemID = i.FSupplierID"
    " where 1 = 1";

std::string signedValue(const char* field, const char* as) {
    return std::string(kSign) + " * s." + field + " as " + as;
}

// The lines go into a temporary table once; the detail, subtotals and total
// read it.
RetailReportQuery withSums(const std::string& lines, const Conditions& where, const std::string& detail,
                           const std::string& subtotals, const std::string& total, bool sumsOnly,
                           const std::string& order) {
    // Detail, subtotals and total must yield the columns of `lines` in the same number and order,
    // because union all matches by position.
    RetailReportQuery q;
    // The first part names the columns: those of the lines.
    std::string rows = "select * from #r where 1 = 0";
    if (!sumsOnly) rows += " union all " + detail;
    if (!subtotals.empty()) rows += " union all " + subtotals;
    rows += " union all " + total;
    q.sql = "select " + lines + " into #r" + kSaleLines + where.text() + "\r\nselect * from (" + rows +
            ") x order by " + order + "\r\ndrop table #r";
    // Only the conditions' values are bound, so the other text arguments must hold no "?" marker.
    q.values = where.values();
    return q;
}

const char* const kItemFields =
    "i.FNumber, i.FName, isnull(i.FModel, '') as FModel, isnull(a.FName, '') as FAuxiName, isnull(s.FBarCode, '') as "
    "FBarcode, isnull(u.FName, '') as FUnitName";

std::string discountedLines() {
    return std::string(kItemFields) + ", " + signedValue("FSaleQty", "FQty") + ", s.FSalePrice, " +
           signedValue("FSaleMoney", "FSaleAmount") + ", s.FPrice as FOldPrice, " + signedValue("FAmount", "FAmount") +
           ", " + signedValue("FDiscountAmount", "FDiscAmt");
}

// Prices are averages weighted by quantity: 2 at 10 and 1 at 16 give 36 / 3 = 12. A sale and its
// full return sum to quantity 0, where the price is 0 instead of a division error.
const char* const kLineSums =
    "sum(FQty) as FQty, case when sum(FQty) = 0 then 0 else sum(FSaleAmount) / sum(FQty) "
    "end as FSalePrice, sum(FSaleAmount) as FSaleAmount, case when sum(FQty) = 0 then 0 "
    "else sum(FAmount) / sum(FQty) end as FOldPrice, sum(FAmount) as FAmount, "
    "sum(FDiscAmt) as FDiscAmt";

}  // namespace QelRetailRpt::retailquery
