// The sales receipts statistics (10818): per branch and day the top-ups
// taken at the back office, the POS sales net of returns, the day totals
// per pay way and their renminbi sum.
#include <string>
#include <vector>

#include "RetailQueryParts.h"
#include "ado/Connection.h"
#include "host/AccountSet.h"

namespace host::retailquery {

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
    auto found = runSql(db,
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

}  // namespace host::retailquery
