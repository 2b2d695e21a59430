/*
 * Turns a report id and its filter into SQL text and the values for its placeholders.
 * retailReportQuery picks the builder from kReports, which gathers its restrictions in Conditions
 * and joins them to shared text such as kSaleLines. Reports with subtotals pass through withSums,
 * which stages their lines in #r. Placeholders are positional, so values must be appended in the
 * order in which their question marks stand in the finished text.
 */
#include "RetailReportQueries.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "RetailQueryParts.h"
#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace host {

const char* const kPromotionDiscountTypes[2] = {"促销特价", "促销折扣"};
const char* const kCashierDiscountTypes[2] = {"单品折扣", "整单折扣"};

// The builders live beside the shared parts (RetailQueryParts.h) and the
// other reports' builders (one file each).
namespace retailquery {

// Returns count negative: quantities are stored positive.
constexpr const char* kSign = "(case s.FSellWay when 'B' then -1 else 1 end)";

// The closing where 1 = 1 lets condition text be appended directly. The left joins keep sale lines
// without a match, though a condition on a joined column drops them again. A joined key must match
// at most one row, or the line repeats and its amounts count twice.
constexpr const char* kSaleLines =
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

// A line with FSellWay 'B' and quantity 3 gives -3, so plain sums of these columns are net of
// returns.
std::string signedValue(const char* field, const char* as) {
    return std::string(kSign) + " * s." + field + " as " + as;
}

// ---- 10801 --------------------------------------------------------------------------------------

RetailReportQuery retailJournal(const FilterReader& f, const RetailReportLogin&, ado::Connection&) {
    // The two pairs of stock keys both restrict b.FNumber, so when both are given a stock must lie
    // in both ranges.
    Conditions where;
    where.period(f, "s.FOperDate");
    where.contains("s.FFlowNo", f.text("BLowNo"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.range("b.FNumber", f.text("BStockNumber"), f.text("EStockNumber"));
    where.range("b.FNumber", f.text("BStockNum"), f.text("EStockNum"));
    where.equal("s.FCashierNo", f.text("BCashier"));
    where.equal("s.FSaleMan", f.text("BSaler"));
    where.equal("s.FPosNo", f.text("BPos"));
    where.equal("s.FCardId", f.text("BMCNumber"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.equal("a.FName", f.text("AuxPropName"));
    RetailReportQuery q;
    q.sql =
        "select s.FFlowNo as FID, convert(varchar(19), s.FOperDate, 120) as FOperDate, i.FNumber, i.FName, "
        "i.FModel, s.FBarCode as FBrNo, isnull(a.FName, '') as FAuxiName, isnull(a.FName, '') as FAuxPropName, "
        "u.FName as FUnitName, " +
        signedValue("FSaleQty", "FQty") + ", s.FSalePrice, " + signedValue("FSaleMoney", "FSaleAmount") +
        ", s.FPrice, " + signedValue("FAmount", "FAmount") + ", s.FDiscRate, " +
        signedValue("FDiscountAmount", "FDiscountAmount") +
        ", case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(s.FDiscountType, '') as "
        "FDiscountType, s.FCashierNo as FCashierID, isnull(h.FCashierName, '') as FCashier, b.FNumber as "
        "Fstocknum, b.FName as Fstockname, s.FPosNo as FPos, isnull(s.FMemo, '') as FMemo, isnull(s.FOldFlowNo, "
        "'') as FVoucherNo, 1 as FSumSort" +
        kSaleLines + where.text() + " order by s.FOperDate, s.FFlowNo, s.FComNo";
    q.values = where.values();
    return q;
}

// ---- 10804 --------------------------------------------------------------------------------------

bool isPayWayCode(const std::string& code) {
    // The code becomes part of a column alias, which can't be a bound value, so "A_1" passes while
    // "A-1" and an empty code fail. The cast is needed because isalnum is undefined for negative
    // char values.
    return !code.empty() && std::all_of(code.begin(), code.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Works in two steps: a first query finds the pay ways of the period, then the returned query
// gives each of them a column, summed per cashier, day, both or neither, with a grand total.
RetailReportQuery cashierSummary(const FilterReader& f, const RetailReportLogin&, ado::Connection& db) {
    Conditions where;
    // Day totals are kept per day: the period is whole days.
    if (auto from = f.date("BDate")) where.add("d.FOperDate >= ?", from->substr(0, 10));
    if (auto to = f.date("EDate")) where.add("d.FOperDate < ?", nextDay(*to));
    // The report declares one column per pay way of the period, whoever
    // took it: the rows carry exactly those fields.
    const Conditions period = where;
    where.range("d.FCashierNo", f.text("BCashier"), f.text("ECashier"));
    where.range("d.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    // An empty GroupBy counts as "0"; other values take the cashier out of the keys.
    const bool byCashier = f.text("GroupBy").empty() || f.text("GroupBy") == "0";
    const bool byDay = f.number("ShowByDay", 0) != 0;

    // One column per pay way of the period, gifts left out.
    std::vector<std::string> ways;
    // Trailing blanks must go here, since isPayWayCode refuses them and a padded code would lose
    // its column. The case expressions below trim the same way.
    auto found = runSql(db, "select distinct rtrim(d.FPayWay) from T_Pos_CasherDaysum d where 1 = 1" + period.text(),
                        period.values());
    if (auto* rows = found.lastResultSet())
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            const std::string code = rows->at(r, 0).toText();
            std::string upper = code;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            // The upper-case copy leaves out "gif" and "Gif" too. A code refused by isPayWayCode
            // gets no column, yet its amounts still count in FRmbTotal.
            if (upper != "GIF" && isPayWayCode(code)) ways.push_back(code);
        }
    std::sort(ways.begin(), ways.end());
    std::string columns;
    std::vector<sqldb::Value> wayValues;
    for (const std::string& way : ways) {
        // The code is bound for the comparison but written into the alias: A1 becomes ColA1. The
        // else 0 gives groups that lack this pay way 0 instead of null.
        columns += ", sum(case when rtrim(d.FPayWay) = ? then d.FAmount else 0 end) as Col" + way;
        wayValues.emplace_back(way);
    }
    const std::string takings =
        ", sum(case when upper(rtrim(d.FPayWay)) = 'GIF' then 0 else d.FRmbAmount end) as FRmbTotal, "
        "convert(varchar(19), min(d.FBDate), 120) as FBDate, convert(varchar(19), max(d.FEDate), 120) as FEDate";
    const std::string from =
        " from T_Pos_CasherDaysum d left join T_Pos_cashier h on h.FCashierNo = d.FCashierNo "
        "where 1 = 1" +
        where.text();
    const std::string day = "convert(varchar(10), d.FOperDate, 120)";
    // With neither cashier nor day the keys stay empty and no group by is written, so the first
    // half is a single row of sums.
    std::string keys;
    if (byCashier) keys = "d.FCashierNo";
    if (byDay) keys += std::string(keys.empty() ? "" : ", ") + day;
    RetailReportQuery q;
    // Both halves must list the same columns in the same order. FSumSort, 1 for the groups and 101
    // for the total, puts the total last. The total has no group by, so it yields a row even when
    // no day totals match.
    q.sql = "select " + std::string(byCashier ? "d.FCashierNo" : "''") + " as FID, " +
            (byCashier ? "max(isnull(h.FCashierName, ''))" : "''") + " as FCashierName, " + (byDay ? day : "''") +
            " as FOperDate" + columns + takings + ", " + (byCashier ? "d.FCashierNo" : "''") +
            " as FCashierNumber, 1 as FSumSort" + from + (keys.empty() ? "" : " group by " + keys) +
            " union all select '合计', '', ''" + columns + takings + ", '', 101" + from +
            " order by FSumSort, FID, FOperDate";
    // Each half holds the pay way columns before its where part. With two pay ways and three
    // condition values the list runs 2, 3, 2, 3, ten values in all.
    for (int half = 0; half < 2; ++half) {
        q.values.insert(q.values.end(), wayValues.begin(), wayValues.end());
        q.values.insert(q.values.end(), where.values().begin(), where.values().end());
    }
    return q;
}

// ---- Reports with subtotals: the lines go into a temporary table once ----------------------

// The lines of a report into #r, then its rows: `detail` (unless only the
// sums are asked for), `subtotals` (FSumSort 101) and a total (102).
RetailReportQuery withSums(const std::string& lines, const Conditions& where, const std::string& detail,
                           const std::string& subtotals, const std::string& total, bool sumsOnly,
                           const std::string& order) {
    // The filter stands once, where #r is filled, so its values are bound once; the other text
    // passed in must hold no placeholders. Union all matches columns by position, so detail,
    // subtotals and total must each follow the column order of lines. An empty subtotals text
    // means no subtotal rows.
    RetailReportQuery q;
    // The first part names the columns: those of the lines.
    std::string rows = "select * from #r where 1 = 0";
    if (!sumsOnly) rows += " union all " + detail;
    if (!subtotals.empty()) rows += " union all " + subtotals;
    rows += " union all " + total;
    q.sql = "select " + lines + " into #r" + kSaleLines + where.text() + "\r\nselect * from (" + rows +
            ") x order by " + order + "\r\ndrop table #r";
    q.values = where.values();
    return q;
}

constexpr const char* kItemFields =
    "i.FNumber, i.FName, isnull(i.FModel, '') as FModel, isnull(a.FName, '') as FAuxiName, isnull(s.FBarCode, '') as "
    "FBarcode, isnull(u.FName, '') as FUnitName";

// ---- 10805 --------------------------------------------------------------------------------------

RetailReportQuery salesclerkCommission(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    Conditions where;
    where.period(f, "s.FOperDate");
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.range("s.FSaleMan", f.text("BSaleMan"), f.text("ESaleMan"));
    where.noSource(f.text("BBusinessMan") + f.text("EBusinessMan"));
    where.range("s.FBranchNo", f.text("BBranch"), f.text("EBranch"));
    where.equal("s.FBarCode", f.text("BarCode"));
    where.rights(login, kBranchClass, "b");
    where.rights(login, kCashierClass, "h");
    const bool byItem = f.number("GroupBy", 0) == 1;
    // Fields such as FdivideType hold fixed empty text to keep their place in the row. Each price
    // subquery must find at most one row per item and unit, because SQL Server fails a scalar
    // subquery that returns more.
    const std::string lines =
        "s.FSaleMan as Fsalemanno, isnull(m.FSaleName, '') as Fsalemanname, i.FNumber as Fitemno, i.FName as "
        "Fitemname, isnull(s.FBarCode, '') as Fbarcode, isnull(u.FName, '') as FunitName, '' as FdivideType, '' as "
        "FreturnRate, b.FNumber as Fbranchno, b.FName as Fbranchname, s.FFlowNo as Fbillno, " +
        signedValue("FSaleQty", "FQty") + ", " + signedValue("FSaleMoney", "FSalemoney") +
        ", null as FdivideAmt, '' as FcustomerNo, '' as FcustomerName, isnull(s.FCardId, '') as FVipNo, "
        "isnull(c.FVipName, '') as FVipName, '' as FbusinessmanNo, '' as FbusinessmanName, (select p.FTradePrice from "
        "t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fretailprice, (select p.FSalePrice "
        "from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fsaleprice, (select p.FVipPrice "
        "from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as FVipprice, '' as FEmpNo, '' as "
        "FEmpName, 1 as FSumSort, s.FOperDate as FSortDate";
    // These fourteen columns, FQty to FEmpName, follow eleven leading ones and precede two for
    // sorting, matching the 27 of the lines. A column added to the lines needs a counterpart in
    // the subtotals and the total.
    const std::string sums =
        "sum(FQty) as FQty, sum(FSalemoney) as FSalemoney, null, '', '', '', '', '', '', null, "
        "null, null, '', ''";
    const std::string detail = "select * from #r";
    const std::string subtotals = "select Fsalemanno, max(Fsalemanname), " +
                                  std::string(byItem ? "Fitemno, max(Fitemname)" : "'', ''") +
                                  ", '', '', '', '', '', '', '小计', " + sums +
                                  ", 101, null from #r group by Fsalemanno" + (byItem ? ", Fitemno" : "");
    // The label stands in the Fsalemanno column, so sorting by salesclerk alone would place the
    // total among the numbers.
    const std::string total = "select '合计', '', '', '', '', '', '', '', '', '', '', " + sums + ", 102, null from #r";
    // Each salesclerk's (and item's) lines, then their subtotal; the total last.
    return withSums(lines, where, detail, subtotals, total, f.number("DisSumOnly", 0) != 0,
                    "case when FSumSort = 102 then 1 else 0 end, Fsalemanno, " +
                        std::string(byItem ? "Fitemno, " : "") + "FSumSort, FSortDate, Fbillno");
}

// ---- 10808 and 10809 ----------------------------------------------------------------------------

std::string discountedLines() {
    return std::string(kItemFields) + ", " + signedValue("FSaleQty", "FQty") + ", s.FSalePrice, " +
           signedValue("FSaleMoney", "FSaleAmount") + ", s.FPrice as FOldPrice, " + signedValue("FAmount", "FAmount") +
           ", " + signedValue("FDiscountAmount", "FDiscAmt");
}

// Prices are averages weighted by quantity: 3 sold for 30 and 1 returned for 6 give 24 / 2 = 12.
// When returns cancel the sales the quantity is 0, and the price becomes 0 instead of a division
// by zero.
constexpr const char* kLineSums =
    "sum(FQty) as FQty, case when sum(FQty) = 0 then 0 else sum(FSaleAmount) / sum(FQty) "
    "end as FSalePrice, sum(FSaleAmount) as FSaleAmount, case when sum(FQty) = 0 then 0 "
    "else sum(FAmount) / sum(FQty) end as FOldPrice, sum(FAmount) as FAmount, "
    "sum(FDiscAmt) as FDiscAmt";

// ByLevel 0 lists the sale lines and one total; otherwise the lines are condensed to a row per
// group and item, with group subtotals and a total.
RetailReportQuery promotionSales(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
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
    const std::string lines =
        "'' as FBillNo, s.FDiscountType as FDiscType, b.FName as FStock, s.FFlowNo, convert(varchar(19), s.FOperDate, "
        "120) as FOperDate, " +
        discountedLines() +
        ", case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(h.FCashierName, '') as FCashier, "
        "isnull(m.FSaleName, '') as FSaleman, s.FPosNo, isnull(s.FCardId, '') as FVipNo, isnull(c.FVipName, '') as "
        "FVipName, isnull(sp.FName, '') as FSupply, isnull(i.FBrand, '') as FBrand, 1 as FSumSort, '' as FGroup";
    const bool sumsOnly = f.number("SumOnly", 0) != 0;
    if (f.number("ByLevel", 1) == 0) {
        const std::string total = "select '', '', '', '', '', '合计', '', '', '', '', '', " + std::string(kLineSums) +
                                  ", '', '', '', '', '', '', '', '', 102, '' from #r";
        return withSums(lines, where, "select * from #r", "", total, sumsOnly, "FSumSort, FOperDate, FFlowNo, FNumber");
    }
    // Grouped: one row per group and item, a subtotal per group.
    static const char* const kGroups[] = {"FDiscType", "FBrand", "FSupply"};
    // Groupby 0 groups by FDiscType, 1 (the default) by FBrand and 2 by FSupply.
    const long long grouping = f.number("Groupby", 1);
    const std::string group = grouping >= 0 && grouping <= 2 ? kGroups[grouping] : "''";
    // SQL Server wants an aggregate for columns outside the group by, hence max. Where a group
    // mixes several discount types, the row shows the one that sorts highest.
    const std::string rowOf = "'', max(FDiscType), '', '', '', ";
    const std::string tail = ", '', '', '', '', '', '', max(FSupply), max(FBrand)";
    const std::string detail = "select " + rowOf +
                               "FNumber, max(FName), max(FModel), max(FAuxiName), max(FBarcode), "
                               "max(FUnitName), " +
                               kLineSums + tail + ", 1, " + group + " from #r group by " + group + ", FNumber";
    const std::string subtotals = group == "''" ? std::string()
                                                : "select " + rowOf + "'小计', '', '', '', '', '', " + kLineSums +
                                                      tail + ", 101, " + group + " from #r group by " + group;
    const std::string total = "select '', '', '', '', '', '合计', '', '', '', '', '', " + std::string(kLineSums) +
                              ", '', '', '', '', '', '', '', '', 102, '' from #r";
    // The total's FGroup is empty and would sort first, so the leading case expression moves it to
    // the end. Within a group, items (1) come before their subtotal (101).
    RetailReportQuery q = withSums(lines, where, detail, subtotals, total, sumsOnly && !subtotals.empty(),
                                   "case when FSumSort = 102 then 1 else 0 end, FGroup, FSumSort, FNumber");
    return q;
}

// Subtotals are per cashier, and SumOnly drops the lines. Rights are applied for the branch class
// alone, whereas promotionSales also applies the cashier class.
RetailReportQuery cashierDiscounts(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    Conditions where;
    where.period(f, "s.FOperDate");
    where.oneOf("s.FDiscountType", {kCashierDiscountTypes[0], kCashierDiscountTypes[1]});
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.range("s.FCashierNo", f.text("BCashier"), f.text("ECashier"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.equal("sp.FNumber", f.text("FSupNum"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.rights(login, kBranchClass, "b");
    // FCashRate is the cashier's own rate as a percentage: 0.85 gives 85, and a missing rate or
    // cashier gives 100.
    const std::string lines =
        "s.FCashierNo as FCashierNo, isnull(h.FCashierName, '') as FCashierName, b.FName as FStock, s.FFlowNo, "
        "s.FDiscountType as FDiscType, convert(varchar(19), s.FOperDate, 120) as FOperDate, " +
        discountedLines() +
        ", s.FDiscRate, isnull(h.FDiscountRate, 1) * 100 as FCashRate, isnull(m.FSaleName, '') as FSaleman, s.FPosNo, "
        "1 as FSumSort";
    // The nulls hold the places of FDiscRate and FCashRate, the empty texts those of FSaleman and
    // FPosNo.
    const std::string sums = std::string(kLineSums) + ", null, null, '', ''";
    const std::string subtotals = "select FCashierNo, max(FCashierName), '', '小计', '', '', '', '', '', '', '', '', " +
                                  sums + ", 101 from #r group by FCashierNo";
    const std::string total = "select '合计', '', '', '', '', '', '', '', '', '', '', '', " + sums + ", 102 from #r";
    return withSums(lines, where, "select * from #r", subtotals, total, f.number("SumOnly", 0) != 0,
                    "case when FSumSort = 102 then 1 else 0 end, FCashierNo, FSumSort, FOperDate, FFlowNo");
}

using Builder = std::function<RetailReportQuery(const FilterReader&, const RetailReportLogin&, ado::Connection&)>;

struct ReportRow {
    int32_t id;
    Builder build;
};

// Each retail id in ReportDefinitions.cpp has a row here. The std::function members are built
// during static initialisation, so retailReportQuery must not be called from another file's static
// initialiser.
const ReportRow kReports[] = {
    {10801, retailJournal},  {10804, cashierSummary},     {10805, salesclerkCommission},
    {10808, promotionSales}, {10809, cashierDiscounts},   {10803, retailSummary},
    {10802, cashierJournal}, {10818, receiptsStatistics}, {10601, transferMonitor},
};

}  // namespace retailquery

// An unknown id gives nullopt and leaves the refusal to the caller. The connection must be open
// already, since cashierSummary and receiptsStatistics query it while building.
std::optional<RetailReportQuery> retailReportQuery(int32_t rptId, const lumo::Dictionary& filter,
                                                   const RetailReportLogin& login, ado::Connection& accountSet) {
    for (const retailquery::ReportRow& row : retailquery::kReports)
        if (row.id == rptId) return row.build(retailquery::FilterReader(filter), login, accountSet);
    return std::nullopt;
}

}  // namespace host
