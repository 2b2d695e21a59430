// The promotion sales query: sale lines sold under a promotion, one by one
// or summed by promotion type, brand or main supplier.
#include "RetailReports.h"

#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10808, promotion sales (the promotion discount types); detail (ByLevel 0)
//   with a total, or grouped by promotion type, brand or main supplier
//   (Groupby 0, 1, 2) with subtotals. Keys: BDate, EDate, FPriceBillNo,
//   BItemNumber/EItemNumber, FSupNum, BBrand, BBranchNum/EBranchNum,
//   ByLevel, GroupBy, SumOnly.
RetailReportQuery promotionSales(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    // The promotion type condition always applies, whereas the others follow the filter. The
    // supplier is compared as a whole number code, the brand by a part of its name.
    Conditions where;
    where.period(f, "s.FOperDate");
    where.oneOf("s.FDiscountType", {kPromotionDiscountTypes[0], kPromotionDiscountTypes[1]});
    where.noSource(f.text("FPriceBillNo"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.equal("sp.FNumber", f.text("FSupNum"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.rights(login, kBranchClass, "b");
    where.rights(login, kCashierClass, "h");
    // The sum rows below fill these columns by position: five before the item, the item and amount
    // columns of discountedLines(), then eight from FSaleWay to FBrand, and last the sort pair
    // FSumSort and FGroup. Any sell way other than 'B' is shown as a sale.
    const std::string lines =
        "'' as FBillNo, s.FDiscountType as FDiscType, b.FName as FStock, s.FFlowNo, convert(varchar(19), s.FOperDate, "
        "120) as FOperDate, " +
        discountedLines() +
        ", case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(h.FCashierName, '') as FCashier, "
        "isnull(m.FSaleName, '') as FSaleman, s.FPosNo, isnull(s.FCardId, '') as FVipNo, isnull(c.FVipName, '') as "
        "FVipName, isnull(sp.FName, '') as FSupply, isnull(i.FBrand, '') as FBrand, 1 as FSumSort, '' as FGroup";
    // A filter without ByLevel counts as grouped. declareColumns reads the key with the same
    // default, and the two must agree, or the rows would not fit the declared columns.
    if (f.number("ByLevel", 1) == 0) {
        // The filter greys "仅显示汇总行" out without clearing it when the rows
        // are not grouped: the lines always show here.
        const std::string total = "select '', '', '', '', '', '合计', '', '', '', '', '', " + std::string(kLineSums) +
                                  ", '', '', '', '', '', '', '', '', 102, '' from #r";
        // Sorting by FSumSort first is enough here: the lines carry 1 and the total 102. FOperDate
        // is text in year-to-second order, so it sorts by time.
        return withSums(lines, where, "select * from #r", "", total, false, "FSumSort, FOperDate, FFlowNo, FNumber");
    }
    const bool sumsOnly = f.number("SumOnly", 0) != 0;
    // Grouped: one row per group and item, a subtotal per group.
    static const char* const kGroups[] = {"FDiscType", "FBrand", "FSupply"};
    // The default 1 groups by brand, as it does in declareColumns.
    const long long grouping = f.number("Groupby", 1);
    // The number only picks a name from the fixed list, so no filter text enters the SQL here; 2,
    // for example, gives FSupply. The order of kGroups must match that of kPromotionGroupColumns.
    const std::string group = grouping >= 0 && grouping <= 2 ? kGroups[grouping] : "''";
    // The promotion type is not always a grouping key, hence max(). When it is the key, the group
    // holds a single type and max() returns just that; otherwise its column is not declared, so a
    // mixed value is not shown.
    const std::string rowOf = "'', max(FDiscType), '', '', '', ";
    // Stands for the eight columns from FSaleWay to FBrand. Supplier and brand use max() for the
    // same reason as the promotion type in rowOf.
    const std::string tail = ", '', '', '', '', '', '', max(FSupply), max(FBrand)";
    // An item sold under two promotion types gives two rows with Groupby 0 but a single row with
    // Groupby 1, its brand being a property of the item. The group value is repeated at the end as
    // FGroup for the sort.
    const std::string detail = "select " + rowOf +
                               "FNumber, max(FName), max(FModel), max(FAuxiName), max(FBarcode), "
                               "max(FUnitName), " +
                               kLineSums + tail + ", 1, " + group + " from #r group by " + group + ", FNumber";
    // The mark 小计 stands in the item number's column. The row carries the same FGroup as its
    // items, and its 101 places it after their 1.
    const std::string subtotals = group == "''" ? std::string()
                                                : "select " + rowOf + "'小计', '', '', '', '', '', " + kLineSums +
                                                      tail + ", 101, " + group + " from #r group by " + group;
    const std::string total = "select '', '', '', '', '', '合计', '', '', '', '', '', " + std::string(kLineSums) +
                              ", '', '', '', '', '', '', '', '', 102, '' from #r";
    // For brand X with items A and B the sort gives A, B, then the subtotal, by FSumSort 1, 1 and
    // 101. The total has an empty FGroup and would come first without the leading case.
    RetailReportQuery q = withSums(lines, where, detail, subtotals, total, sumsOnly && !subtotals.empty(),
                                   "case when FSumSort = 102 then 1 else 0 end, FGroup, FSumSort, FNumber");
    return q;
}

}  // namespace retailquery

namespace {

// The grouping column of each grouping code of the grouped view.
constexpr RptColumn kPromotionGroupColumns[] = {
    {"促销类型$", "1", "FDiscType"}, {"品牌$", "1", "FBrand"}, {"供应商$", "1", "FSupply"}};
// These fields belong to one sale line, so they are declared only in the ungrouped view.
constexpr RptColumn kPromotionDocumentColumns[] = {{"促销单号$", "1", "FBillNo"},
                                                   {"促销类型$", "1", "FDiscType"},
                                                   {"分店$", "1", "FStock"},
                                                   {"零售单号$", "1", "FFlowNo"},
                                                   {"销售时间$", "1", "FOperDate"}};
constexpr RptColumn kPromotionItemColumns[] = {{"商品编码$", "1", "FNumber"},
                                               {"商品名称$", "1", "FName"},
                                               {"规格型号$", "1", "FModel"},
                                               {"辅助属性$", "1", "FAuxiName"},
                                               {"条形码$", "1", "FBarcode"}};
constexpr RptColumn kPromotionAmountColumns[] = {
    {"数量$", "2", "FQty"},      {"销售价$", "4", "FSalePrice"}, {"销售金额$", "6", "FSaleAmount"},
    {"原价$", "4", "FOldPrice"}, {"原价金额$", "6", "FAmount"},  {"让利金额$", "6", "FDiscAmt"}};
// Repeats the supplier and brand fields of kPromotionGroupColumns; as the two lists are never
// declared in the same run, neither field appears twice.
constexpr RptColumn kPromotionTrailingColumns[] = {{"销售方式$", "1", "FSaleWay"}, {"收银员$", "1", "FCashier"},
                                                   {"营业员$", "1", "FSaleman"},   {"POS机$", "1", "FPosNo"},
                                                   {"会员卡号$", "1", "FVipNo"},   {"会员姓名$", "1", "FVipName"},
                                                   {"供应商$", "1", "FSupply"},    {"品牌$", "1", "FBrand"}};

constexpr RptRightsTable kPromotionRights[] = {
    {"t_ls_branchshop", "bs", "46"}, {"t_ls_branchshop", "branchshop", "46"}, {"t_ls_cashier", "cashier", "49"}};

const RptPropertyRow kPromotionProperties[] = {
    {"Name", "促销销售查询表"},      {"RptProperty", int16_t{6}},      {"FrozenColumn", int16_t{0}}, {"LongTime", true},
    {"DetailRptID", int16_t{10808}}, {"HasDefaultFilterOption", true}, {"EnableSort", false},
};

const QueryReportDefinition kPromotionReport{.rptId = 10808,
                                             .dataService = "ZarMRetailRpt.GLData",
                                             .module = retailModule(),
                                             .properties = kPromotionProperties,
                                             .rightsTables = kPromotionRights};

// Chooses the columns to fit the rows of promotionSales. Both read ByLevel and Groupby from the
// filter on their own, so a change to a key, a default or a code has to be made in both.
class Rpt10808 : public QueryReport {
public:
    Rpt10808() : QueryReport(kPromotionReport) {}

protected:
    bool declareColumns() override {
        const bool grouped = filterValue("ByLevel", int32_t{1}).toLong() != 0;
        const int32_t grouping = filterValue("Groupby", int32_t{1}).toLong();
        if (grouped) {
            // A grouping outside the list shows no grouping column; the
            // report still runs.
            if (grouping >= 0 && grouping < static_cast<int32_t>(std::size(kPromotionGroupColumns)))
                declare(kPromotionGroupColumns[grouping]);
        } else {
            declare(kPromotionDocumentColumns);
        }
        declare(kPromotionItemColumns);
        // Only the caption changes with the view; the field is FUnitName in both.
        declare({grouped ? "单位(基本)$" : "单位$", "1", "FUnitName"});
        declare(kPromotionAmountColumns);
        // In grouped rows these columns are blank apart from supplier and brand, so they are left
        // out.
        if (!grouped) declare(kPromotionTrailingColumns);
        return true;
    }
};

}  // namespace

void registerRpt10808() {
    retailquery::registerQuery(10808, retailquery::promotionSales);
    registerReportClass("Rpt10808", [] { return std::make_shared<Rpt10808>(); });
    // Registers the class under its full automation name as well, besides the short name used for
    // the report class.
    automation::Registry::instance().addClass<Rpt10808>("QelRetailRpt.Rpt10808");
}

}  // namespace QelRetailRpt
