// The sales receipts statistics: per branch and day the top-ups, the POS
// sales and the takings of each pay way found in the period's day totals.
#include "RetailReports.h"

#include <string>
#include <vector>

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "modRptFunctions.h"
#include "sqltext/SqlText.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10818, receipts statistics per branch and
//   day: FHtczAmt, FSaleAmt, "Col" + pay way, FRmbTotal. Keys: BDate,
//   EDate (whole days), BBranchNum/EBranchNum.
namespace {

// A pay way's field name, as the report declares it ("Col" + its code),
// written as a bracketed name so that any code is one name.
std::string payWayField(const std::string& code) {
    std::string name = "[Col";
    for (char c : code) name += c == ']' ? std::string("]]") : std::string(1, c);
    return name + "]";
}

}  // namespace

RetailReportQuery receiptsStatistics(const FilterReader& f, const RetailReportLogin&, ado::Connection& db) {
    refuseUnknownKeys(f.dictionary(), 10818, {"BDate", "EDate", "BBranchNum", "EBranchNum"});
    auto within = [&](const char* alias, const char* branch) {
        Conditions c;
        c.period(f, std::string(alias) + ".FOperDate");
        c.range(std::string(alias) + "." + branch, f.text("BBranchNum"), f.text("EBranchNum"));
        return c;
    };
    const Conditions days = within("d", "FBranchNo");
    const Conditions sales = within("s", "FBranchNo");
    const Conditions topUps = within("m", "FBranchno");

    // The pay ways the report declared: those of the period's day totals
    // at the branches asked for.
    std::vector<std::string> ways;
    auto found = host::runSql(db,
                              "select distinct d.FPayWay from T_Pos_CasherDaysum d where d.FPayWay is not null" +
                                  days.text() + " order by d.FPayWay",
                              days.values());
    if (auto* rows = found.lastResultSet())
        for (size_t r = 0; r < rows->rowCount(); ++r) ways.push_back(rows->at(r, 0).toText());

    const std::string dayOf = "convert(varchar(10), %.FOperDate, 120)";
    auto day = [&](const char* alias) {
        std::string text = dayOf;
        text.replace(text.find('%'), 1, alias);
        return text;
    };
    const std::string ofKey = " where x.FBranch = k.FBranch and x.FDay = k.FDay), 0)";
    std::string columns;
    std::vector<sqldb::Value> wayValues;
    for (const std::string& way : ways) {
        columns +=
            ", isnull((select sum(x.FAmount) from #d x where x.FPayWay = ? and x.FBranch = k.FBranch and x.FDay "
            "= k.FDay), 0) as " +
            payWayField(way);
        wayValues.emplace_back(way);
    }

    RetailReportQuery q;
    q.sql = "select d.FBranchNo as FBranch, " + day("d") +
            " as FDay, d.FPayWay, sum(d.FAmount) as FAmount, sum(d.FRmbAmount) as FRmb into #d from "
            "T_Pos_CasherDaysum d where 1 = 1" +
            days.text() + " group by d.FBranchNo, " + day("d") + ", d.FPayWay\r\nselect s.FBranchNo as FBranch, " +
            day("s") +
            " as FDay, sum(case when s.FSellWay = 'B' then -s.FSaleMoney else s.FSaleMoney end) as FSale into #s from "
            "T_Pos_SaleList s where 1 = 1" +
            sales.text() + " group by s.FBranchNo, " + day("s") + "\r\nselect m.FBranchno as FBranch, " + day("m") +
            " as FDay, sum(m.FPlusRealAmt) as FTopUp into #h from T_Pos_AddMoneyList m where 1 = 1" + topUps.text() +
            " group by m.FBranchno, " + day("m") +
            "\r\nselect k.FBranch as FBranchShop, isnull((select max(b.FName) from t_ls_branchshop b where b.FNumber = "
            "k.FBranch), '') as FBranchName, k.FDay as FOperDate, isnull((select sum(x.FTopUp) from #h x" +
            ofKey + " as FHtczAmt, isnull((select sum(x.FSale) from #s x" + ofKey + " as FSaleAmt" + columns +
            ", isnull((select sum(x.FRmb) from #d x" + ofKey +
            " as FRmbTotal, 0 as FSumSort from (select FBranch, FDay from #d union select FBranch, FDay from #s union "
            "select FBranch, FDay from #h) k order by k.FBranch, k.FDay\r\ndrop table #d\r\ndrop table #s\r\ndrop "
            "table #h";
    for (const Conditions* c : {&days, &sales, &topUps})
        q.values.insert(q.values.end(), c->values().begin(), c->values().end());
    q.values.insert(q.values.end(), wayValues.begin(), wayValues.end());
    return q;
}

}  // namespace retailquery

namespace {

constexpr RptColumn kReceiptsColumns[] = {{"分店编码$", "1", "FBranchShop"},
                                          {"分店名称$", "1", "FBranchName"},
                                          {"日期$", "1", "FOperDate"},
                                          {"后台充值金额$", "6", "FHtczAmt"},
                                          {"前台销售金额$", "6", "FSaleAmt"}};

const RptPropertyRow kReceiptsProperties[] = {
    {"Name", "销售收款统计表"},  {"RptProperty", int16_t{6}}, {"FrozenColumn", int16_t{0}},
    {"DetailRptID", int16_t{0}}, {"LongTime", false},         {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

constexpr int16_t kReceiptsEditions = 7;

const QueryReportDefinition kReceiptsReport{.rptId = 10818,
                                            .dataService = "ZarMRetailRpt.GLData",
                                            .module = retailModule(),
                                            .properties = kReceiptsProperties,
                                            .columns = kReceiptsColumns};

class Rpt10818 : public QueryReport {
public:
    Rpt10818() : QueryReport(kReceiptsReport) {}

protected:
    bool declareColumns() override {
        QueryReport::declareColumns();
        declarePayWayColumns();
        return true;
    }

private:
    // The branch range of the pay-way query; the values enter as literals.
    std::string branchCondition() const {
        std::string condition;
        const std::string from = filterText("BBranchNum");
        const std::string to = filterText("EBranchNum");
        if (!from.empty()) condition = "a.fbranchno>=" + sqltext::SqlString(from);
        if (!to.empty())
            condition += (condition.empty() ? "" : " and ") + std::string("a.fbranchno<=") + sqltext::SqlString(to);
        return condition;
    }

    // One amount column per pay way of the period's day totals, under one
    // shared caption, then their renminbi total. The period is whole days:
    // the day totals of the last day count, whatever time of day they bear.
    void declarePayWayColumns() {
        const std::string condition = branchCondition();
        std::string sql =
            "select distinct a.fpayway,b.fpayname from t_pos_casherdaysum a left join t_pos_paymenttype b on "
            "a.fpayway=b.fpayway where a.foperdate >= " +
            sqltext::SqlString(filterDay("BDate")) + " and a.foperdate < " + sqltext::SqlString(filterDay("EDate", 1));
        if (!condition.empty()) sql += " and " + condition;
        auto ways = ExecRptSQL(sql);
        if (!ways || ways->state() == 0) return;
        std::string marks;
        for (; !ways->eof(); ways->moveNext()) marks += "+|";
        if (ways->recordCount() == 0) return;
        ways->moveFirst();
        std::string caption = GetLangText("前台收款金额") + marks;
        for (; !ways->eof(); ways->moveNext()) {
            AddHeaderColumn(caption, ways->value("fpayname").textOrEmpty(), "6",
                            "Col" + ways->value("fpayway").textOrEmpty(), true, kReceiptsEditions);
            caption.clear();
        }
        AddHeaderColumn("", GetLangText("收款金额(折合人民币)"), "6", "FRmbTotal", true, kReceiptsEditions);
    }
};

}  // namespace

void registerRpt10818() {
    retailquery::registerQuery(10818, retailquery::receiptsStatistics);
    registerReportClass("Rpt10818", [] { return std::make_shared<Rpt10818>(); });
    automation::Registry::instance().addClass<Rpt10818>("QelRetailRpt.Rpt10818");
}

}  // namespace QelRetailRpt
