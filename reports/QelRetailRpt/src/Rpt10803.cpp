// The retail summary: the POS lines of a period summed per item, grouped
// first by what the filter's grouping code names.
#include "RetailReports.h"

#include <string>
#include <vector>

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10803, retail summary per group (GroupBy 0 to 7)
//   and item: FNo, FID, FNumber ... FAvgDaySaleAmt; subtotals (101), total
//   (102). Keys: BDate, EDate (both needed), BItemNumber/EItemNumber,
//   BStock/EStock, ItemName, BSupply, BBrand, BBranchNum/EBranchNum,
//   GroupBy, ClassLevel, SumOnly.
namespace {

// What a grouping code sums by: `key` over the lines (s the line, i the
// item, c the member card, k the item's class at the chosen level) and
// `name` over the grouped rows (g.FGrp the key), shown as "FNo". A code
// means the same at head office and at a branch.
struct SummaryGrouping {
    const char* key;
    const char* name;
    bool needsItem;
    bool needsCard;
    bool needsClass;
};

const SummaryGrouping kSummaryGroupings[] = {
    // 0 商品: no group.
    {"''", "''", false, false, false},
    // 1 收银员
    {"isnull(s.FCashierNo, '')",
     "rtrim(g.FGrp + ' ' + isnull((select max(h.FCashierName) from T_Pos_cashier h where h.FCashierNo = g.FGrp), ''))",
     false, false, false},
    // 2 商品类别
    {nullptr, "isnull((select max(t.FNumber + ' ' + t.FName) from t_Item t where t.FItemID = g.FGrp), '')", false,
     false, true},
    // 3 营业员
    {"isnull(s.FSaleMan, '')",
     "rtrim(g.FGrp + ' ' + isnull((select max(m.FSaleName) from T_Pos_ShopMan m where m.FSaleId = g.FGrp), ''))", false,
     false, false},
    // 4 会员卡
    {"isnull(s.FCardId, '')",
     "rtrim(g.FGrp + ' ' + isnull((select max(v.FVipName) from T_Pos_VipRecord v where v.FCardId = g.FGrp), ''))",
     false, false, false},
    // 5 供应商
    {"isnull(i.FSupplierID, 0)",
     "isnull((select max(p.FNumber + ' ' + p.FName) from t_Supplier p where p.FItemID = g.FGrp), '')", true, false,
     false},
    // 6 品牌
    {"isnull(i.FBrand, '')", "g.FGrp", true, false, false},
    // 7 会员类别
    {"isnull(c.FCardType, '')",
     "rtrim(g.FGrp + ' ' + isnull((select max(y.type_name) from T_Pos_VipType y where y.FTypeId = g.FGrp), ''))", false,
     true, false},
};

// Class trees are at most this deep above an item.
constexpr int kSummaryClassDepth = 6;

// The classes above the line's item: k1 its class, k2 that class's
// parent, and so on.
std::string classJoins() {
    std::string joins = " left join t_Item k0 on k0.FItemID = s.FItemID";
    for (int d = 1; d <= kSummaryClassDepth; ++d) {
        const std::string at = "k" + std::to_string(d);
        joins += " left join t_Item " + at + " on " + at + ".FItemID = k" + std::to_string(d - 1) + ".FParentID and " +
                 at + ".FItemClassID = 4";
    }
    return joins;
}

// The item's class at `level` (1 the top): the nearest class above the
// item whose level is at most `level`, or the topmost; so a level at or
// below the item's own class gives that class.
std::string classAtLevel(int level) {
    std::string pick = "isnull(case";
    for (int d = 1; d < kSummaryClassDepth; ++d) {
        const std::string at = "k" + std::to_string(d);
        pick += " when " + at + ".FLevel <= " + std::to_string(level) + " or k" + std::to_string(d + 1) +
                ".FItemID is null then " + at + ".FItemID";
    }
    return pick + " else k" + std::to_string(kSummaryClassDepth) + ".FItemID end, 0)";
}

// The figures of a row over the grouped lines g; `days` the calendar days
// of the period.
std::string summaryFigures(const std::string& days) {
    return "isnull(sum(g.FSaleQty), 0) as FSaleQty, case when isnull(sum(g.FSaleQty), 0) = 0 then 0 else "
           "sum(g.FSaleAmt) / sum(g.FSaleQty) end as FSalePrice, isnull(sum(g.FSaleAmt), 0) as FSaleAmt, "
           "isnull(sum(g.FRetQty), 0) as FRetQty, isnull(sum(g.FRetAmt), 0) as FRetAmt, isnull(sum(g.FGivQty), 0) "
           "as FGivQty, isnull(sum(g.FSaleQty + g.FGivQty - g.FRetQty), 0) as FTotalQty, isnull(sum(g.FSaleAmt - "
           "g.FRetAmt), 0) as FTotalAmt, " +
           days + " as FTotalDay, isnull(sum(g.FSaleQty), 0) / " + days +
           ".0 as FAvgDaySaleQty, isnull(sum(g.FSaleAmt), 0) / " + days + ".0 as FAvgDaySaleAmt";
}

}  // namespace

RetailReportQuery retailSummary(const FilterReader& f, const RetailReportLogin&, ado::Connection&) {
    refuseUnknownKeys(f.dictionary(), 10803,
                      {"BDate", "EDate", "BItemNumber", "EItemNumber", "BStock", "EStock", "ItemName", "BSupply",
                       "BBrand", "BBranchNum", "EBranchNum", "GroupBy", "ClassLevel", "SumOnly"});
    const auto from = f.date("BDate");
    const auto to = f.date("EDate");
    if (!from || !to) automation::raise(kFailed, kSource, "报表 10803 需要过滤条件 BDate 和 EDate");
    const auto first = *sqldb::parseDateTime(*from);
    const auto last = *sqldb::parseDateTime(*to);
    // The calendar days of the period, the divisor of the daily averages.
    const long long days = std::max<long long>(1, sqldb::dayNumber(last.year, last.month, last.day) -
                                                      sqldb::dayNumber(first.year, first.month, first.day) + 1);
    const long long code = f.number("GroupBy", 0);
    if (code < 0 || code >= static_cast<long long>(std::size(kSummaryGroupings)))
        automation::raise(kFailed, kSource, "过滤条件 GroupBy 不是汇总依据：" + f.text("GroupBy"));
    const SummaryGrouping& grouping = kSummaryGroupings[code];
    const int level = static_cast<int>(std::clamp<long long>(f.number("ClassLevel", 0), 1, 99));

    Conditions where;
    where.period(f, "s.FOperDate");
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.range("b.FNumber", f.text("BStock"), f.text("EStock"));
    where.contains("i.FName", f.text("ItemName"));
    where.equal("sp.FNumber", f.text("BSupply"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    const bool byItemFields =
        !(f.text("BItemNumber") + f.text("EItemNumber") + f.text("ItemName") + f.text("BSupply") + f.text("BBrand"))
             .empty();

    // Only the joins the filter and the grouping need: the lines are many.
    std::string joins;
    if (grouping.needsItem || byItemFields) joins += " left join t_ICItem i on i.FItemID = s.FItemID";
    if (!f.text("BSupply").empty()) joins += " left join t_Supplier sp on sp.FItemID = i.FSupplierID";
    if (!(f.text("BStock") + f.text("EStock")).empty()) joins += " left join t_Stock b on b.FItemID = s.FBranchId";
    if (grouping.needsCard) joins += " left join T_Pos_VipRecord c on c.FCardId = s.FCardId";
    if (grouping.needsClass) joins += classJoins();

    const std::string key = grouping.needsClass ? classAtLevel(level) : grouping.key;
    const std::string lines =
        "select " + key +
        " as FGrp, s.FItemID, s.FAuxPropID, "
        "sum(case when s.FSellWay <> 'B' and s.FSaleMoney <> 0 then s.FSaleQty else 0 end) as FSaleQty, "
        "sum(case when s.FSellWay <> 'B' then s.FSaleMoney else 0 end) as FSaleAmt, "
        "sum(case when s.FSellWay = 'B' then s.FSaleQty else 0 end) as FRetQty, "
        "sum(case when s.FSellWay = 'B' then s.FSaleMoney else 0 end) as FRetAmt, "
        "sum(case when s.FSellWay <> 'B' and s.FSaleMoney = 0 then s.FSaleQty else 0 end) as FGivQty, "
        "max(isnull(s.FBarCode, '')) as FBrNo into #g from T_Pos_SaleList s" +
        joins + " where 1 = 1" + where.text() + " group by " + key + ", s.FItemID, s.FAuxPropID";

    const std::string figures = summaryFigures(std::to_string(days));
    const std::string name = grouping.name;
    const std::string fid = code == 1 ? "g.FGrp" : "''";
    std::string rows;
    if (f.number("SumOnly", 0) == 0) {
        rows += "select " + name + " as FNo, " + fid +
                " as FID, max(i.FNumber) as FNumber, max(i.FName) as FName, max(isnull(i.FModel, '')) as FModel, "
                "max(isnull(a.FName, '')) as FAuxPropName, max(g.FBrNo) as FBrNo, max(isnull(u.FName, '')) as "
                "FUnitName, " +
                figures +
                ", 0 as FSumSort, g.FGrp as FGroupKey from #g g left join t_ICItem i on i.FItemID = g.FItemID left "
                "join t_MeasureUnit u on u.FMeasureUnitID = i.FUnitID left join t_AuxItem a on a.FItemID = "
                "g.FAuxPropID group by g.FGrp, g.FItemID, g.FAuxPropID";
    }
    // The sums name their columns too: with "SumOnly" they come first.
    const std::string sumFields = "'' as FModel, '' as FAuxPropName, '' as FBrNo, '' as FUnitName, " + figures;
    if (code != 0) {
        rows += std::string(rows.empty() ? "" : " union all ") + "select " + name +
                " as FNo, '' as FID, '小计' as FNumber, '' as FName, " + sumFields +
                ", 101 as FSumSort, g.FGrp as FGroupKey from #g g group by g.FGrp";
    }
    rows += std::string(rows.empty() ? "" : " union all ") +
            "select '' as FNo, '' as FID, '合计' as FNumber, '' as "
            "FName, " +
            sumFields + ", 102 as FSumSort, null as FGroupKey from #g g";

    RetailReportQuery q;
    q.sql = lines + "\r\nselect * from (" + rows +
            ") x order by case when FSumSort = 102 then 1 else 0 end, FGroupKey, FSumSort, FNumber\r\ndrop table #g";
    q.values = where.values();
    return q;
}

}  // namespace retailquery

namespace {

// The grouping column of each code ("GroupBy"); code 0 (by item) has
// none. A code means the same at head office and at a branch.
constexpr const char* kSummaryGroupCaptions[] = {nullptr,   "收银员$", "商品类别$", "营业员$",
                                                 "会员卡$", "供应商$", "品牌$",     "会员类别$"};

constexpr RptColumn kSummaryColumns[] = {
    {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},
    {"规格型号$", "1", "FModel"},
    {"辅助属性$", "1", "FAuxPropName"},
    {"条形码$", "1", "FBrNo"},
    {"单位(基本)$", "1", "FUnitName"},
    {"销售数量$", "2", "FSaleQty"},
    {"平均售价$", "4", "FSalePrice"},
    {"销售金额$", "6", "FSaleAmt"},
    {"退货数量$", "2", "FRetQty"},
    {"退货金额$", "6", "FRetAmt"},
    {"赠送数量$", "2", "FGivQty"},
    {"数量小计$", "6", "FTotalQty"},
    {"金额小计$", "6", "FTotalAmt"},
    {"天数$", "2", "FTotalDay"},
    {"日均销售量$", "2", "FAvgDaySaleQty"},
    {"日均销售额$", "6", "FAvgDaySaleAmt"},
};

const RptPropertyRow kSummaryProperties[] = {
    {"Name", "零售汇总表"},          {"RptProperty", int16_t{2}}, {"FrozenColumn", int16_t{0}},
    {"DetailRptID", int16_t{10801}}, {"LongTime", true},          {"HasDefaultFilterOption", true},
    {"EnableSort", false},
};

// The code of a grouping text ("0" to "7"), -1 for any other text.
int summaryGroupCode(const std::string& text) {
    for (int code = 0; code < static_cast<int>(std::size(kSummaryGroupCaptions)); ++code)
        if (text == std::to_string(code)) return code;
    return -1;
}

const QueryReportDefinition kSummaryReport{.rptId = 10803,
                                           .dataService = "QelMRetailRpt.GLData",
                                           .module = retailModule(),
                                           .properties = kSummaryProperties,
                                           .columns = kSummaryColumns};

class Rpt10803 : public QueryReport {
public:
    Rpt10803() : QueryReport(kSummaryReport) {}

protected:
    bool declareColumns() override {
        const int code = summaryGroupCode(filterText("GroupBy"));
        // A grouping the report does not list ends the run without a word.
        if (code < 0) return false;
        if (kSummaryGroupCaptions[code]) declare({kSummaryGroupCaptions[code], "1", "FNo"});
        return QueryReport::declareColumns();
    }
};

}  // namespace

void registerRpt10803() {
    retailquery::registerQuery(10803, retailquery::retailSummary);
    registerReportClass("Rpt10803", [] { return std::make_shared<Rpt10803>(); });
}

}  // namespace QelRetailRpt
