// The card-type upgrade's search on the large demo shop (100,000 member
// cards): thresholds 0, the search run through the host's data source, the
// card grid and the ledger list filled (the window as a clerk uses it),
// against the same search written for SQLite on a plain SQLite connection
// (rows read to the end), with the ratio.
//
// MEMBER_BENCH_SHOP=<file>: the demo account set to use (shared with the
// member-services benchmarks); made there when the file does not exist yet.
// Without it the shop is made in a temporary folder and removed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/DataSourceGlobal.h"
#include "host/HostServices.h"
#include "host/PropertyBag.h"
#include "host/ShareProps.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Session.h"

namespace {

using benchsupport::seconds;

// The upgrade search with thresholds 0, in SQLite's own words.
const char* const kPlainSearch =
    "select a.Type_Name, b.FCardId, b.FCardFlowno, b.FVipName, case b.FCardStatus when '0' then '正常' "
    "when '1' then '失效' when '2' then '挂失' when '4' then '黑名单' end as FCardStatus, b.FCardType, "
    "d.FVipAccNum, d.FConsumVipCount, d.FConsumVipAmt, d.amount from T_Pos_VipType a "
    "join T_Pos_VipRecord b on a.FTypeId = b.FCardType "
    "left join (select FCardId, ifnull(max(AMOUNT), 0) as amount, ifnull(sum(AMOUNT), 0) as FConsumVipAmt, "
    "ifnull(sum(vip_acc), 0) as FVipAccNum, ifnull(count(FCardId), 0) as FConsumVipCount from T_Pos_CardPaylist "
    "where fcardtype = '1' or fcardtype = '3' group by FCardId) d on b.FCardId = d.FCardId "
    "where d.amount >= 0 and b.FCardStatus not in ('3', '9') and d.FVipAccNum >= 0 and d.FConsumVipAmt >= 0 "
    "group by a.Type_Name, b.FCardId, b.FCardFlowno, b.FVipName, b.FCardStatus, b.FCardType, d.FVipAccNum, "
    "d.FConsumVipCount, d.FConsumVipAmt, d.amount";

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    host::registerPlatform();
    benchsupport::LargeDemoShop shop("MEMBER_BENCH_SHOP", "member-ui");
    const std::string file = shop.file();

    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    const std::string login = shop.login();
    shop.signIn();

    size_t plainRows = 0;
    const double plain = seconds([&] {
        sqldb::Database db(file);
        db.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
        auto result = db.execute(kPlainSearch);
        plainRows = result.lastResultSet() ? result.lastResultSet()->rowCount() : 0;
    });

    double window = 0;
    std::string rows;
    {
        ui::Session session;
        auto entry = automation::CreateObject("QelMCBaseData.Application");
        entry->call("ShowBaseData", 53);
        window = seconds([&] { session.run("click cmdSearch\n"); });
        session.run("read fpCard.MaxRows\n");
        rows = session.transcript();
        session.run("click tblViewItem iExit\n");
    }
    std::printf("upgrade search, thresholds 0 (%zu cards)\n", plainRows);
    std::printf("  window: search + card grid + ledger list  %8.3f s\n", window);
    std::printf("  plain SQLite, same search, rows read       %8.3f s\n", plain);
    std::printf("  ratio                                      %8.1f\n", plain > 0 ? window / plain : 0.0);
    std::printf("%s", rows.c_str());
    host::PropertyBag::withdraw();
    return 0;
}
