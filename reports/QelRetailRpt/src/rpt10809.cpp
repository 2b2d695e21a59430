// The cashier discount query: the lines on which a cashier granted a
// discount, the rate given beside the cashier's lowest rate.
#include "RetailReports.h"

#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10809, cashier discounts (the cashier discount types) per line with
//   subtotals per cashier and a total. Keys: BDate, EDate,
//   BBranchNum/EBranchNum, BCashier/ECashier, BItemNumber/EItemNumber,
//   FSupNum, BBrand, SumOnly.
RetailReportQuery cashierDiscounts(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    // The subtotal and total selects below carry no condition of their own. They read #r, so what
    // is left out here is left out of the sums as well.
    Conditions where;
    where.period(f, "s.FOperDate");
    where.oneOf("s.FDiscountType", {kCashierDiscountTypes[0], kCashierDiscountTypes[1]});
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.range("s.FCashierNo", f.text("BCashier"), f.text("ECashier"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.equal("sp.FNumber", f.text("FSupNum"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.rights(login, kBranchClass, "b");
    // FOperDate becomes text of the form 2024-03-01 10:00:00, which still sorts by time and lets
    // the sum rows put '' in that column. A cashier without a rate in h counts as 1 and shows 100;
    // a rate of 0.85 shows 85. FSumSort 1 marks a line.
    const std::string lines =
        "s.FCashierNo as FCashierNo, isnull(h.FCashierName, '') as FCashierName, b.FName as FStock, s.FFlowNo, "
        "s.FDiscountType as FDiscType, convert(varchar(19), s.FOperDate, 120) as FOperDate, " +
        discountedLines() +
        ", s.FDiscRate, isnull(h.FDiscountRate, 1) * 100 as FCashRate, isnull(m.FSaleName, '') as FSaleman, s.FPosNo, "
        "1 as FSumSort";
    // The two rates are null in the sum rows because rates do not add up; the last two blanks
    // stand under FSaleman and FPosNo.
    const std::string sums = std::string(kLineSums) + ", null, null, '', ''";
    // Must match the line select column by column: four values and eight blanks fill the twelve
    // text columns before the sums. The name needs max() because the grouping is by number alone.
    const std::string subtotals = "select FCashierNo, max(FCashierName), '', '小计', '', '', '', '', '', '', '', '', " +
                                  sums + ", 101 from #r group by FCashierNo";
    const std::string total = "select '合计', '', '', '', '', '', '', '', '', '', '', '', " + sums + ", 102 from #r";
    // The case expression keeps the total last whatever its caption sorts as. Within a cashier,
    // FSumSort puts the lines (1) before the subtotal (101).
    return withSums(lines, where, "select * from #r", subtotals, total, f.number("SumOnly", 0) != 0,
                    "case when FSumSort = 102 then 1 else 0 end, FCashierNo, FSumSort, FOperDate, FFlowNo");
}

}  // namespace retailquery

namespace {

// The third value must be a field name of the query's result. FSumSort is selected for sorting but
// has no column here.
constexpr RptColumn kCashierDiscountColumns[] = {
    {"收银员编码$", "1", "FCashierNo"},
    {"收银员名称$", "1", "FCashierName"},
    {"分店$", "1", "FStock"},
    {"零售单号$", "1", "FFlowNo"},
    {"让利类型$", "1", "FDiscType"},
    {"销售时间$", "1", "FOperDate"},
    {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},
    {"规格型号$", "1", "FModel"},
    {"辅助属性$", "1", "FAuxiName"},
    {"条形码$", "1", "FBarcode"},
    {"单位$", "1", "FUnitName"},
    {"数量$", "2", "FQty"},
    {"销售价$", "4", "FSalePrice"},
    {"销售金额$", "6", "FSaleAmount"},
    {"原价$", "4", "FOldPrice"},
    {"原价金额$", "6", "FAmount"},
    {"让利金额$", "6", "FDiscAmt"},
    {"实际折扣率$", "6", "FDiscRate"},
    {"权限折扣率$", "6", "FCashRate"},
    {"营业员$", "1", "FSaleman"},
    {"POS机$", "1", "FPosNo"},
};

constexpr RptRightsTable kCashierDiscountRights[] = {{"t_ls_branchshop", "S", "46"}};

// No "EnableSort": the viewer keeps its own default.
const RptPropertyRow kCashierDiscountProperties[] = {
    {"Name", "收银员让利查询表"},    {"RptProperty", int16_t{6}}, {"FrozenColumn", int16_t{1}},
    {"DetailRptID", int16_t{10809}}, {"LongTime", true},          {"HasDefaultFilterOption", true},
};

// Defined after the property rows, which are not constexpr: objects of one source file are
// initialised in the order they are written.
const QueryReportDefinition kCashierDiscountReport{.rptId = 10809,
                                                   .dataService = "ZarMRetailRpt.GLData",
                                                   .module = retailModule(),
                                                   .properties = kCashierDiscountProperties,
                                                   .columns = kCashierDiscountColumns,
                                                   .rightsTables = kCashierDiscountRights,
                                                   .refusesWithoutFilter = false};

class rpt10809 : public QueryReport {
public:
    rpt10809() : QueryReport(kCashierDiscountReport) {}
};

}  // namespace

void registerRpt10809() {
    // The number must equal rptId of the definition, since the class itself holds no link to its
    // query.
    retailquery::registerQuery(10809, retailquery::cashierDiscounts);
    registerReportClass("rpt10809", [] { return std::make_shared<rpt10809>(); });
}

}  // namespace QelRetailRpt
