// The cashier summary: the takings of each cashier (and day), one amount
// column per pay way used in the period, read from the cashier day totals.
#include "RetailReports.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "ado/Connection.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "modRptFunctions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10804, cashier summary from the cashier day totals: FID and FCashierName
//   and FCashierNumber (GroupBy 0), FOperDate (ShowByDay 1), "Col" + pay
//   way per pay way of the period but gifts, FRmbTotal, FBDate, FEDate;
//   a total row (FSumSort 101). Keys: BDate, EDate (whole days),
//   BCashier/eCASHIER, BBranchNum/EBranchNum, GroupBy, ShowByDay.
bool isPayWayCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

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
    const bool byCashier = f.text("GroupBy").empty() || f.text("GroupBy") == "0";
    const bool byDay = f.number("ShowByDay", 0) != 0;

    // One column per pay way of the period, gifts left out.
    std::vector<std::string> ways;
    auto found = host::runSql(
        db, "select distinct rtrim(d.FPayWay) from T_Pos_CasherDaysum d where 1 = 1" + period.text(), period.values());
    if (auto* rows = found.lastResultSet())
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            const std::string code = rows->at(r, 0).toText();
            std::string upper = code;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            if (upper != "GIF" && isPayWayCode(code)) ways.push_back(code);
        }
    std::sort(ways.begin(), ways.end());
    std::string columns;
    std::vector<sqldb::Value> wayValues;
    for (const std::string& way : ways) {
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
    std::string keys;
    if (byCashier) keys = "d.FCashierNo";
    if (byDay) keys += std::string(keys.empty() ? "" : ", ") + day;
    RetailReportQuery q;
    q.sql = "select " + std::string(byCashier ? "d.FCashierNo" : "''") + " as FID, " +
            (byCashier ? "max(isnull(h.FCashierName, ''))" : "''") + " as FCashierName, " + (byDay ? day : "''") +
            " as FOperDate" + columns + takings + ", " + (byCashier ? "d.FCashierNo" : "''") +
            " as FCashierNumber, 1 as FSumSort" + from + (keys.empty() ? "" : " group by " + keys) +
            " union all select '合计', '', ''" + columns + takings + ", '', 101" + from +
            " order by FSumSort, FID, FOperDate";
    for (int half = 0; half < 2; ++half) {
        q.values.insert(q.values.end(), wayValues.begin(), wayValues.end());
        q.values.insert(q.values.end(), where.values().begin(), where.values().end());
    }
    return q;
}

}  // namespace retailquery

namespace {

const RptPropertyRow kCashierSummaryProperties[] = {
    {"Name", "收银汇总表"},          {"RptProperty", int16_t{2}},      {"FrozenColumn", int16_t{0}}, {"LongTime", true},
    {"DetailRptID", int16_t{10802}}, {"HasDefaultFilterOption", true}, {"EnableSort", false},
};

constexpr RptColumn kCashierColumns[] = {{"收银员编码$", "1", "FID"}, {"收银员名称$", "1", "FCashierName"}};
constexpr RptColumn kDayColumn = {"日期$", "1", "FOperDate"};
constexpr RptColumn kClosingColumns[] = {
    {"收款金额(折合人民币)$", "6", "FRmbTotal"}, {"首笔交易$", "1", "FBDate"}, {"末笔交易$", "1", "FEDate"}};

const QueryReportDefinition kCashierSummaryReport{.rptId = 10804,
                                                  .dataService = "QelMRetailRpt.GLData",
                                                  .module = retailModule(),
                                                  .properties = kCashierSummaryProperties,
                                                  .refusesWithoutFilter = false};

class Rpt10804 : public QueryReport {
public:
    Rpt10804() : QueryReport(kCashierSummaryReport) {}

protected:
    bool declareColumns() override {
        const std::string groupBy = filterValue("GroupBy", std::string("0")).toString();
        const bool showByDay = filterValue("ShowByDay", std::string("0")).toBool();
        if (groupBy == "0") declare(kCashierColumns);
        if (showByDay) declare(kDayColumn);
        declarePayWayColumns();
        declare(kClosingColumns);
        return true;
    }

private:
    // One amount column per pay way of the period's day totals but gift
    // vouchers, in the order the database gives them.
    void declarePayWayColumns() {
        const std::string from = filterDay("BDate");
        const std::string to = filterDay("EDate");
        auto ways = ExecRptSQL(
            " select distinct c.FPayWay as PayWay,i.FPayName as PayName from T_Pos_CasherDaysum c\r\n"
            " left join T_Pos_PaymentType i  on i.FPayWay=c.FPayWay where c.foperdate>='" +
            from + "' and  c.foperdate<='" + to + "'");
        if (!ways || ways->state() == 0 || ways->eof()) return;
        for (ways->moveFirst(); !ways->eof(); ways->moveNext()) {
            const std::string way = ways->value("PayWay").textOrEmpty();
            if (vb::UCase(vb::RTrim(way)) == "GIF") continue;
            // A code without a payment type (uploaded by a terminal, or its
            // type deleted) is captioned with the code itself, so that one
            // unknown code does not hide every cashier's takings.
            const automation::Variant name = ways->value("PayName");
            const std::string caption = vb::Trim(name.isNull() ? way : name.toString()) + "$";
            declare({caption.c_str(), "6", ("Col" + way).c_str()});
        }
    }
};

}  // namespace

void registerRpt10804() {
    retailquery::registerQuery(10804, retailquery::cashierSummary);
    registerReportClass("Rpt10804", [] { return std::make_shared<Rpt10804>(); });
}

}  // namespace QelRetailRpt
