// The retail summary (10803, by item) and the cashier journal (10802) over
// the whole period of the large demo shop (1,000,000 POS sale lines), each
// run through the report runner as the viewer runs it (filter, progress
// window, report class, report-data service), beside the same queries
// written for SQLite and run on a plain SQLite connection, with the ratio
// (aim: under 1.2).
//
// RETAIL_BENCH_SHOP=<file>: the demo account set to use; made there when
// the file does not exist yet, so later runs skip the generation. Without
// it the shop is made in a temporary folder and removed.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/Registration.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/RightsTable.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using benchsupport::seconds;

// The summary by item in SQLite's own words.
const std::string kPlainSummary =
    "create temp table g as select s.FItemID, s.FAuxPropID, sum(case when s.FSellWay <> 'B' and s.FSaleMoney <> 0 "
    "then s.FSaleQty else 0 end) as FSaleQty, sum(case when s.FSellWay <> 'B' then s.FSaleMoney else 0 end) as "
    "FSaleAmt, sum(case when s.FSellWay = 'B' then s.FSaleQty else 0 end) as FRetQty, sum(case when s.FSellWay = 'B' "
    "then s.FSaleMoney else 0 end) as FRetAmt, sum(case when s.FSellWay <> 'B' and s.FSaleMoney = 0 then s.FSaleQty "
    "else 0 end) as FGivQty, max(ifnull(s.FBarCode, '')) as FBrNo from T_Pos_SaleList s where s.FOperDate >= "
    "'2024-02-21 00:00:00' and s.FOperDate <= '2024-05-20 23:59:59' group by s.FItemID, s.FAuxPropID;\n"
    "select * from (select '' as FNo, '' as FID, i.FNumber, i.FName, ifnull(i.FModel, '') as FModel, ifnull(a.FName, "
    "'') as FAuxPropName, g.FBrNo, ifnull(u.FName, '') as FUnitName, g.FSaleQty, case when g.FSaleQty = 0 then 0 else "
    "g.FSaleAmt / g.FSaleQty end as FSalePrice, g.FSaleAmt, g.FRetQty, g.FRetAmt, g.FGivQty, g.FSaleQty + g.FGivQty - "
    "g.FRetQty as FTotalQty, g.FSaleAmt - g.FRetAmt as FTotalAmt, 90 as FTotalDay, g.FSaleQty / 90.0, g.FSaleAmt / "
    "90.0, 0 as FSumSort from g left join t_ICItem i on i.FItemID = g.FItemID left join t_MeasureUnit u on "
    "u.FMeasureUnitID = i.FUnitID left join t_AuxItem a on a.FItemID = g.FAuxPropID union all select '', '', '合计', "
    "'', '', '', '', '', sum(FSaleQty), 0, sum(FSaleAmt), sum(FRetQty), sum(FRetAmt), sum(FGivQty), sum(FSaleQty + "
    "FGivQty - FRetQty), sum(FSaleAmt - FRetAmt), 90, sum(FSaleQty) / 90.0, sum(FSaleAmt) / 90.0, 102 from g) x "
    "order by FSumSort, FNumber;\ndrop table g;";

// The cashier journal in SQLite's own words.
const std::string kPlainJournal =
    "create temp table t as select s.FFlowNo, max(case when s.FSellWay = 'B' then 1 else 0 end) as FIsReturn, "
    "sum(case when s.FSellWay = 'B' then -s.FSaleMoney else s.FSaleMoney end) as FTotal, max(ifnull(s.FCardId, '')) "
    "as FCardId, max(ifnull(s.FOldFlowNo, '')) as FOldFlowNo, max(ifnull(s.FMemo, '')) as FMemo from T_Pos_SaleList s "
    "where s.FOperDate >= '2024-02-21 00:00:00' and s.FOperDate <= '2024-05-20 23:59:59' group by s.FFlowNo;\n"
    "select p.FFlowNo as FID, substr(p.FOperDate, 1, 19) as FOperDate, case when t.FIsReturn = 1 then '退货' else "
    "'销售' end as FSaleWay, t.FTotal as FSaleAmount, ifnull(pt.FPayName, p.FPayWay) as FPayWay, ifnull(pt.Rate, 1) "
    "as FExchangeRate, p.FPayAmount, p.FRmbAmount as FPayRmbAmount, ifnull(p.FCardId, '') as FPayCardNo, "
    "p.FCashierNo as FCashierID, ifnull(h.FCashierName, '') as FCashier, p.FPosNo as FPosID, ifnull(r.POSDesc, '') as "
    "FPos, ifnull(t.FMemo, '') as FMemo, case when t.FIsReturn = 1 then t.FOldFlowNo else '' end as FVoucherNo, 0 as "
    "FSumSort from T_Pos_PayList p left join t t on t.FFlowNo = p.FFlowNo left join T_Pos_PaymentType pt on "
    "pt.FPayWay = p.FPayWay left join T_Pos_cashier h on h.FCashierNo = p.FCashierNo left join T_Pos_RegPos r on "
    "r.PosID = p.FPosNo where p.FOperDate >= '2024-02-21 00:00:00' and p.FOperDate <= '2024-05-20 23:59:59' order by "
    "p.FOperDate, p.FFlowNo, p.FID;\ndrop table t;";

}  // namespace

// Everything that opens the account set lives in the inner block, so those connections are closed
// before shop is destroyed and a temporary shop folder is removed.
int main() {
    // These three calls come first because what follows builds on them: databases take up the
    // default executor, and CreateObject finds the report runner by its registered name.
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    QelRetailRpt::registerClasses();
    const benchsupport::LargeDemoShop shop("RETAIL_BENCH_SHOP", "retail-summary");
    const std::string& file = shop.file();
    {
        // Declared first in the block, so it is destroyed last, after the host session has ended
        // and the plain connection is closed.
        ui::Session session;  // the progress window runs headless
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + file;
        // The account set is opened here just to look up the user under whose rights the reports
        // run. The host session must begin with this user and connection before the first runner
        // is created.
        auto admin = host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}"))
                         .findUser(16394);
        host::HostSession::begin(connection, *admin);
        sqldb::Database plain(file);
        // Replaces the default executor set at the start of main. Without this the plain side
        // would also go through the T-SQL engine, and the ratio would compare the engine with
        // itself.
        plain.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());

        struct Run {
            const char* what;
            int32_t id;
            // A reference, so the long query text is not copied. It is bound to the strings at
            // namespace level, which outlive the array.
            const std::string& plainSql;
        };
        // Each id stands beside the query that must return as many rows as the report. For the
        // summary that is one row per pair of item and auxiliary property plus the total row, so
        // 500 pairs give 501 rows.
        const Run runs[] = {
            {"10803 retail summary by item, the whole period", 10803, kPlainSummary},
            {"10802 cashier journal, the whole period", 10802, kPlainJournal},
        };
        std::printf("Retail reports through the runner against plain SQLite (aim: ratio under 1.2):\n");
        for (const Run& run : runs) {
            auto filter = lumo::Dictionary::create();
            // The same period is written out in both plain queries. It spans 90 days (9 in
            // February 2024, 31 in March, 30 in April, 20 in May), the number by which the plain
            // summary divides for its daily averages. Other dates here need the same change in the
            // where clauses and in each 90 there, or the two sides no longer do the same work.
            filter->setItem("BDate", "2024-02-21 00:00:00");
            filter->setItem("EDate", "2024-05-20 23:59:59");
            // Only the summary is given a grouping, and 0 is the one by item, matching the plain
            // query. The cashier journal runs with the two dates alone.
            if (run.id == 10803) filter->setItem("GroupBy", int32_t{0});
            // A new runner for each report, so no filter, result or recordset is carried over from
            // the one before. CreateObject returns a general object, and the cast gives access to
            // the typed methods used below.
            auto app = std::dynamic_pointer_cast<QelRetailRpt::Application>(
                automation::CreateObject("QelRetailRpt.Application"));
            app->setRptID(run.id);
            app->setFilter(filter);
            // Only the fetch is timed; creating the runner and setting its id and filter stay
            // outside. Success is read from result() afterwards, not from this call.
            const double runner = seconds([&] { app->getReportData(); });
            const bool ok = app->result()->item("OK").toBool();
            // A failed run, or one without a recordset, counts as 0 rows, so recordCount is never
            // called on a null pointer.
            const long rows = ok && app->rs() ? app->rs()->recordCount() : 0;
            long plainRows = 0;
            // The time covers the whole script: building the temporary table, the select and the
            // drop. The drop also lets the script run again on this connection. As it returns no
            // rows itself, the last result set is that of the select.
            const double sqlite = seconds([&] {
                auto result = plain.execute(run.plainSql);
                plainRows = static_cast<long>(result.lastResultSet()->rowCount());
            });
            // Failure is tested before the row counts, so a failed run shows its error text and
            // not a mismatch caused by its 0 rows. The joined error string is a temporary that
            // lives until printf returns, which keeps its c_str() valid. Neither case changes the
            // exit code; the printed line is the only sign. A runner time of 2.4 s against 2.0 s
            // prints as ratio 1.20.
            std::printf("  %s: runner %7.3f s, plain SQLite %7.3f s, ratio %.2f, %ld rows%s\n", run.what, runner,
                        sqlite, runner / sqlite, rows,
                        !ok                 ? ("  FAILED: " + app->result()->item("Error").toString()).c_str()
                        : rows == plainRows ? ""
                                            : "  ROW COUNTS DIFFER");
        }
        // Ended while the connection data and the window session still exist, since both are
        // destroyed only when the block closes.
        host::HostSession::end();
    }
    return 0;
}
