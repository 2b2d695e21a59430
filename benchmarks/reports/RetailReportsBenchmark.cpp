// The retail report-data service on the large demo shop (1,000,000 POS
// sale lines): the T-SQL engine's run of the retail journal (10801) over
// every sale line, and of the salesclerk commission report (10805) grouped
// by salesclerk and item, each through the service against the same query
// written for SQLite and run on a plain SQLite connection, with the ratio
// (aims: 10801 at or under 1.11, 10805 at or under 1.09).
//
// RETAIL_BENCH_SHOP=<file>: the demo account set to use; made there when
// the file does not exist yet, so later runs skip the generation. Without
// it the shop is made in a temporary folder and removed. RETAIL_BENCH_ROUNDS
// sets the rounds of each side (5), RETAIL_BENCH_REPORTS the reports run
// (all: "10801,10805").

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QelRetailRpt/Registration.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/AccountSet.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"

namespace {

using automation::Variant;

using benchsupport::median;
using benchsupport::seconds;

constexpr const char* kSaleLines =
    " from T_Pos_SaleList s left join t_ICItem i on i.FItemID = s.FItemID left join t_MeasureUnit u on "
    "u.FMeasureUnitID = s.FUnitID left join t_AuxItem a on a.FItemID = s.FAuxPropID left join T_Pos_cashier h on "
    "h.FCashierNo = s.FCashierNo left join t_Stock b on b.FItemID = s.FBranchId left join T_Pos_ShopMan m on m.FSaleId "
    "= s.FSaleMan left join T_Pos_VipRecord c on c.FCardId = s.FCardId left join t_Supplier sp on sp.FItemID = "
    "i.FSupplierID where 1 = 1";

// The retail journal in SQLite's own words.
const std::string kPlainJournal =
    "select s.FFlowNo as FID, substr(s.FOperDate, 1, 19) as FOperDate, i.FNumber, i.FName, i.FModel, s.FBarCode as "
    "FBrNo, ifnull(a.FName, '') as FAuxiName, ifnull(a.FName, '') as FAuxPropName, u.FName as FUnitName, (case "
    "s.FSellWay when 'B' then -1 else 1 end) * s.FSaleQty as FQty, s.FSalePrice, (case s.FSellWay when 'B' then -1 "
    "else 1 end) * s.FSaleMoney as FSaleAmount, s.FPrice, (case s.FSellWay when 'B' then -1 else 1 end) * s.FAmount "
    "as FAmount, s.FDiscRate, (case s.FSellWay when 'B' then -1 else 1 end) * s.FDiscountAmount as FDiscountAmount, "
    "case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, ifnull(s.FDiscountType, '') as FDiscountType, "
    "s.FCashierNo as FCashierID, ifnull(h.FCashierName, '') as FCashier, b.FNumber as Fstocknum, b.FName as "
    "Fstockname, s.FPosNo as FPos, ifnull(s.FMemo, '') as FMemo, ifnull(s.FOldFlowNo, '') as FVoucherNo, 1 as "
    "FSumSort" +
    std::string(kSaleLines) + " order by s.FOperDate, s.FFlowNo, s.FComNo";

// The retail journal as the service writes it (T-SQL).
const std::string kEngineJournal =
    "select s.FFlowNo as FID, convert(varchar(19), s.FOperDate, 120) as FOperDate, i.FNumber, i.FName, i.FModel, "
    "s.FBarCode as FBrNo, isnull(a.FName, '') as FAuxiName, isnull(a.FName, '') as FAuxPropName, u.FName as "
    "FUnitName, (case s.FSellWay when 'B' then -1 else 1 end) * s.FSaleQty as FQty, s.FSalePrice, (case s.FSellWay "
    "when 'B' then -1 else 1 end) * s.FSaleMoney as FSaleAmount, s.FPrice, (case s.FSellWay when 'B' then -1 else 1 "
    "end) * s.FAmount as FAmount, s.FDiscRate, (case s.FSellWay when 'B' then -1 else 1 end) * s.FDiscountAmount as "
    "FDiscountAmount, case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(s.FDiscountType, '') "
    "as FDiscountType, s.FCashierNo as FCashierID, isnull(h.FCashierName, '') as FCashier, b.FNumber as Fstocknum, "
    "b.FName as Fstockname, s.FPosNo as FPos, isnull(s.FMemo, '') as FMemo, isnull(s.FOldFlowNo, '') as FVoucherNo, "
    "1 as FSumSort" +
    std::string(kSaleLines) + " order by s.FOperDate, s.FFlowNo, s.FComNo";

// The commission report grouped by salesclerk and item, in SQLite's own words.
const std::string kPlainCommission =
    "create temp table r as select s.FSaleMan as Fsalemanno, ifnull(m.FSaleName, '') as Fsalemanname, i.FNumber as "
    "Fitemno, i.FName as Fitemname, ifnull(s.FBarCode, '') as Fbarcode, ifnull(u.FName, '') as FunitName, '' as "
    "FdivideType, '' as FreturnRate, b.FNumber as Fbranchno, b.FName as Fbranchname, s.FFlowNo as Fbillno, (case "
    "s.FSellWay when 'B' then -1 else 1 end) * s.FSaleQty as FQty, (case s.FSellWay when 'B' then -1 else 1 end) * "
    "s.FSaleMoney as FSalemoney, null as FdivideAmt, '' as FcustomerNo, '' as FcustomerName, ifnull(s.FCardId, '') "
    "as FVipNo, ifnull(c.FVipName, '') as FVipName, '' as FbusinessmanNo, '' as FbusinessmanName, (select "
    "p.FTradePrice from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fretailprice, (select "
    "p.FSalePrice from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fsaleprice, (select "
    "p.FVipPrice from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as FVipprice, '' as "
    "FEmpNo, '' as FEmpName, 1 as FSumSort, s.FOperDate as FSortDate" +
    std::string(kSaleLines) +
    ";\nselect * from (select * from r where 1 = 0 union all select * from r union all select Fsalemanno, "
    "max(Fsalemanname), Fitemno, max(Fitemname), '', '', '', '', '', '', '小计', sum(FQty) as FQty, sum(FSalemoney) "
    "as FSalemoney, null, '', '', '', '', '', '', null, null, null, '', '', 101, null from r group by Fsalemanno, "
    "Fitemno union all select '合计', '', '', '', '', '', '', '', '', '', '', sum(FQty) as FQty, sum(FSalemoney) as "
    "FSalemoney, null, '', '', '', '', '', '', null, null, null, '', '', 102, null from r) x order by case when "
    "FSumSort = 102 then 1 else 0 end, Fsalemanno, Fitemno, FSumSort, FSortDate, Fbillno;\ndrop table r;";

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    QelRetailRpt::registerClasses();  // the reports' queries
    const benchsupport::LargeDemoShop shop("RETAIL_BENCH_SHOP", "retail-reports");
    const std::string& file = shop.file();
    const std::string login = shop.login();
    sqldb::Database plain(file);
    plain.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());

    struct Run {
        const char* what;
        int id;
        std::shared_ptr<lumo::Dictionary> filter;
        const std::string& plainSql;
        double aim;  // the ratio to stay at or under
    };
    auto filterOf = [](std::initializer_list<std::pair<const char*, Variant>> entries) {
        auto d = lumo::Dictionary::create();
        for (const auto& [key, value] : entries) d->setItem(key, value);
        return d;
    };
    const Run runs[] = {
        {"10801 retail journal, every sale line", 10801, filterOf({}), kPlainJournal, 1.11},
        {"10805 commission by salesclerk and item", 10805, filterOf({{"GroupBy", 1}}), kPlainCommission, 1.09},
    };
    // RETAIL_BENCH_REPORTS=10801 (a list of ids) runs only those reports:
    // a profile of one of them needs no run of the others.
    const char* only = std::getenv("RETAIL_BENCH_REPORTS");
    auto chosen = [&](const Run& run) { return !only || std::strstr(only, std::to_string(run.id).c_str()); };
    std::printf("Retail report data through the T-SQL engine against plain SQLite:\n");
    // The first run of the program pays for growing its memory (the kernel
    // hands out zeroed pages), whichever side it is: an untimed plain run
    // of the largest query chosen goes first, so that both sides find it grown.
    for (auto run = std::rbegin(runs); run != std::rend(runs); ++run)
        if (chosen(*run)) {
            plain.execute(run->plainSql);
            break;
        }
    // Each side runs several rounds, alternately, and the medians are
    // compared: on a shared machine one reading of either side can be off by
    // a third. RETAIL_BENCH_ROUNDS sets the rounds (5).
    const char* roundsSetting = std::getenv("RETAIL_BENCH_ROUNDS");
    const int rounds = std::max(1, roundsSetting ? std::atoi(roundsSetting) : 5);
    for (const Run& run : runs) {
        if (!chosen(run)) continue;
        auto data = automation::CreateObject("QelMRetailRpt.GLData");
        data->let("RptID", run.id);
        long rows = 0, plainRows = 0;
        std::vector<double> engineWall, engineCpu, sqliteWall, sqliteCpu;
        for (int round = 0; round < rounds; ++round) {
            // Wall seconds and this process's processor seconds, which a busy
            // machine does not stretch: the ratio of the second is the one to read.
            Variant filter(run.filter);
            double cpu = benchsupport::cpuSeconds();
            engineWall.push_back(seconds([&] {
                auto rs = std::dynamic_pointer_cast<ado::Recordset>(
                    data->call("GetRptData", login, automation::byRef(filter)).toObject());
                rows = rs ? rs->recordCount() : 0;
            }));
            engineCpu.push_back(benchsupport::cpuSeconds() - cpu);
            cpu = benchsupport::cpuSeconds();
            sqliteWall.push_back(seconds([&] {
                auto result = plain.execute(run.plainSql);
                plainRows = static_cast<long>(result.lastResultSet()->rowCount());
            }));
            sqliteCpu.push_back(benchsupport::cpuSeconds() - cpu);
        }
        const double engine = median(engineWall), sqlite = median(sqliteWall);
        const double engineProcessor = median(engineCpu), sqliteProcessor = median(sqliteCpu);
        std::printf(
            "  %s, %ld rows%s, medians of %d rounds (aim: ratio at or under %.2f)\n"
            "    wall: engine %7.3f s, plain SQLite %7.3f s, ratio %.2f\n"
            "    processor: engine %7.3f s, plain SQLite %7.3f s, ratio %.2f\n",
            run.what, rows, rows == plainRows ? "" : "  ROW COUNTS DIFFER", rounds, run.aim, engine, sqlite,
            engine / sqlite, engineProcessor, sqliteProcessor, engineProcessor / sqliteProcessor);
        if (run.id == 10801) {
            // Where the time goes: the T-SQL text run by the engine without a
            // recordset, and the engine's rows turned into a recordset.
            auto db = host::AccountSet::open(login);
            db->setCommandTimeout(0);  // as the service runs it: a busy machine must not cut the run short
            double textCpu = benchsupport::cpuSeconds();
            const double textOnly = seconds([&] { host::runSql(*db, kEngineJournal); });
            textCpu = benchsupport::cpuSeconds() - textCpu;
            double recordsetCpu = benchsupport::cpuSeconds();
            const double withRecordset = seconds([&] { host::lastResultRecordset(db, kEngineJournal); });
            recordsetCpu = benchsupport::cpuSeconds() - recordsetCpu;
            std::printf(
                "    the same T-SQL text: engine only %7.3f s / %7.3f s processor (ratio %.2f), into a "
                "recordset %7.3f s / %7.3f s processor\n",
                textOnly, textCpu, textCpu / sqliteProcessor, withRecordset, recordsetCpu);
        }
    }
    return 0;
}
