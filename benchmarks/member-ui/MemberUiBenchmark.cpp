// The card-type upgrade's search on the large demo shop (100,000 member
// cards): thresholds 0, the search run through the host's data source, the
// card grid and the ledger list filled (the window as a clerk uses it),
// against the same search written for SQLite on a plain SQLite connection
// (rows read to the end), with the ratio, medians of several rounds.
//
// The member-card list on the same shop: opening it (list query, tree,
// first page of rows drawn), a quick query, a search, a sort on 当前金额 and
// a row change, and the list query written for SQLite on a plain
// connection (the balance left scrambled: plain SQLite cannot unscramble
// it), with the ratio of opening to it.
//
// MEMBER_BENCH_SHOP=<file>: the demo account set to use (shared with the
// member-services benchmarks); made there when the file does not exist yet.
// Without it the shop is made in a temporary folder and removed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
#include "host/PropertyBag.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/LedgerGrid.h"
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

// The member-card list query (cards not disabled) in SQLite's own words.
const char* const kPlainCardList =
    "select cast(strftime('%m', c.birthday) as integer) as BirthMonth, cast(strftime('%d', c.birthday) as integer) "
    "as BirthDate, c.FCardId as FItemID, c.FCardId as FNumber, c.FCardFlowno as FName, c.FCardId, c.FCardFlowno, "
    "c.FCardType, t.type_name as FCardTypeName, c.FVipName, c.FVipStartDate, c.FVipEndDate, c.FCardStatus, "
    "case c.FCardStatus when '0' then '正常' when '1' then '失效' when '2' then '挂失' when '3' then '作废' "
    "when '4' then '黑名单' when '9' then '未使用' end as FCardStatus_name, c.FAccNum, c.FResidualAmt, c.FUseNum, "
    "c.FVipTax, c.FOperDate, c.fuserid, c.FVipSex, c.birthday, c.marriage, c.FVipTel, c.FDeleted, c.mobile, "
    "c.company, c.FSalaryLevel, c.FVipEmail, c.password, c.forderid, c.FSocialId, c.degree, c.FVipAdd, c.FVipZip, "
    "c.favor, c.memo, c.FSaleDate, c.FConsumVipCount, c.FConsumVipAmt, c.FDecNum, c.FAccNum - c.FDecNum as cur_num, "
    "c.FVipSavAmt, c.FConsumAmt, c.nation, e.FName as FSalesman, e.FNumber as FSalesmanNum, O.FItemID as FCustID, "
    "O.FNumber as FCustNum, O.FName as FCustName, t.type_name as FCard_Type, t.FSavingFlag, t.FAccFlag, "
    "d.FName as FEducation, d.FID as FEduNumber, n.FName as FNation, n.FID as FNationNumber, z.FName as FSalaryName, "
    "z.FID as FSalaryNumber, u.FName as FUserName, ifnull(a.FPlusAmt, 0) as FPlusAmt, "
    "strftime('%m-%d', c.birthday) as BirthMD, c.fbranchid, s.fname as FbranchName "
    "from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID "
    "left join t_Organization O on c.FCustID = O.FItemID join T_Pos_VipType t on c.FCardType = t.FTypeId "
    "left join T_Pos_AddMoneyList a on c.FCardID = a.FCardID and a.Other1 = '初始金额' "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 23) d on c.degree = d.FInterID "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 611) n on c.nation = n.FInterID "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 616) z on c.FSalaryLevel = z.FInterID "
    "left join t_user u on u.FUserId = c.FUserID left join t_stock s on c.FbranchId = s.fitemid "
    "where c.FDeleted = 0";

// The rows of the first page of a grid asked for, as the grid paints them.
void drawFirstPage(ui::LedgerGrid& grid) {
    for (int row = 1; row <= std::min(grid.rows(), 30); ++row) grid.rowText(row);
}

void benchCardList(const std::string& file) {
    size_t plainRows = 0;
    const double plain = seconds([&] {
        sqldb::Database db(file);
        db.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
        auto result = db.execute(kPlainCardList);
        plainRows = result.lastResultSet() ? result.lastResultSet()->rowCount() : 0;
    });
    ui::Session session;
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    ui::LedgerGrid* grid = nullptr;
    const double open = seconds([&] {
        entry->call("ShowBaseData", 50);
        grid = &dynamic_cast<ui::LedgerGrid&>(*ui::app().activeForm()->get("Ldg").toObject());
        drawFirstPage(*grid);
    });
    // The count the window shows: the whole list was loaded, not a page of it.
    session.run("read lblResult.Caption\n");
    const std::string loaded = session.transcript();
    const double quick = seconds([&] {
        session.run("set txtQuery 8800000123\nfocus txtQuery\nkey {ENTER}\n");
        drawFirstPage(*grid);
    });
    session.run("set txtQuery \"\"\nfocus txtQuery\nkey {ENTER}\n");
    const double sort = seconds([&] {
        session.run("sort Ldg 11\n");
        drawFirstPage(*grid);
    });
    const double rowChange = seconds([&] { session.run("pick Ldg 4\n"); });
    const double search =
        seconds([&] { session.run("click tblViewItem iSearch\nset TxtItem 880000012\nclick cmdSearch\n"); });
    session.run("click tblViewItem iExit\n");
    std::printf("member-card list (%zu cards)\n%s", plainRows, loaded.c_str());
    std::printf("  open: list query + tree + first page drawn %8.3f s\n", open);
    std::printf("  plain SQLite, same list query, rows read   %8.3f s\n", plain);
    std::printf("  ratio                                      %8.1f  (aim: within 2)\n",
                plain > 0 ? open / plain : 0.0);
    std::printf("  quick query (one card)                     %8.3f s\n", quick);
    std::printf("  search (card number contains)              %8.3f s\n", search);
    std::printf("  sort on 当前金额                            %8.3f s\n", sort);
    std::printf("  row change (detail panel)                  %8.3f s  (aim: each under 0.5)\n", rowChange);
}

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    benchsupport::LargeDemoShop shop("MEMBER_BENCH_SHOP", "member-ui");
    const std::string file = shop.file();

    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    const std::string login = shop.login();
    shop.signIn();

    // The readings take turns, round after round, and each tells its median
    // round (wall and processor seconds): a busy machine slows them alike.
    constexpr int kRounds = 7;
    std::vector<double> windowWall, windowCpu, plainWall, plainCpu;
    size_t plainRows = 0;
    std::string rows;
    auto timed = [](std::vector<double>& wall, std::vector<double>& cpu, const std::function<void()>& work) {
        const double before = benchsupport::cpuSeconds();
        wall.push_back(seconds(work));
        cpu.push_back(benchsupport::cpuSeconds() - before);
    };
    for (int round = 0; round < kRounds; ++round) {
        timed(plainWall, plainCpu, [&] {
            sqldb::Database db(file);
            db.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
            auto result = db.execute(kPlainSearch);
            plainRows = result.lastResultSet() ? result.lastResultSet()->rowCount() : 0;
        });
        ui::Session session;
        auto entry = automation::CreateObject("QelMCBaseData.Application");
        entry->call("ShowBaseData", 53);
        timed(windowWall, windowCpu, [&] { session.run("click cmdSearch\n"); });
        session.run("read fpCard.MaxRows\n");
        rows = session.transcript();
        session.run("click tblViewItem iExit\n");
    }
    const double window = benchsupport::median(windowWall), plain = benchsupport::median(plainWall);
    const double windowProcessor = benchsupport::median(windowCpu), plainProcessor = benchsupport::median(plainCpu);
    std::printf("upgrade search, thresholds 0 (%zu cards), median of %d rounds (wall / processor seconds)\n", plainRows,
                kRounds);
    std::printf("  window: search + card grid + ledger list  %8.3f s / %6.3f s\n", window, windowProcessor);
    std::printf("  plain SQLite, same search, rows read       %8.3f s / %6.3f s\n", plain, plainProcessor);
    std::printf("  ratio                                      %8.2f / %6.2f  (aim: under 1.2)\n",
                plain > 0 ? window / plain : 0.0, plainProcessor > 0 ? windowProcessor / plainProcessor : 0.0);
    std::printf("%s", rows.c_str());
    benchCardList(file);
    host::PropertyBag::withdraw();
    return 0;
}
