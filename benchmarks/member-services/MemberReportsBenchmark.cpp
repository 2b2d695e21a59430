// The member base-data list and the member reports on the large demo shop
// (100,000 member cards, 1,000,000 POS sale rows):
// - VIPMaintain.GetList of the cards (list type 0), as a recordset and as a
//   vector of row dictionaries, against the same SELECT written for SQLite
//   and run on a plain SQLite connection, with the ratio (medians of several
//   rounds; aim for the dictionaries: under 2), and what reading every value
//   of the dictionaries once costs afterwards;
// - each report procedure through GLData for a month (target: under 2 s
//   each): the demo's last whole month, April 2024, and for the top-up
//   journal June 2023, a month of the cards' opening top-ups (the demo has
//   none during its sales and no gift redemptions at all).
//
// MEMBER_BENCH_SHOP=<file>: the demo account set to use; made there when the
// file does not exist yet, so later runs skip the generation. Without it
// the shop is made in a temporary folder and removed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMMCBaseData/Registration.h"
#include "QelMVipRpt/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/DataSourceGlobal.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"

namespace {

using benchsupport::cpuSeconds;
using benchsupport::median;
using benchsupport::seconds;

using automation::Variant;

// VIPMaintain's card list (type 0) in SQLite's own words.
const char* const kPlainCardList =
    "select * from (select cast(strftime('%m', c.birthday) as integer) as BirthMonth, "
    "cast(strftime('%d', c.birthday) as integer) as BirthDate, c.FCardId as FItemID, c.FCardId as FNumber, "
    "FCardFlowno as FName, c.FCardId, c.FCardFlowno, c.FCardType, t.type_Name as FCardTypeName, c.FVipName, "
    "c.FVipStartDate, c.FVipEndDate, c.FCardStatus, case FCardStatus when '0' then '正常' when '1' then '失效' "
    "when '2' then '挂失' when '3' then '作废' when '4' then '黑名单' when '9' then '未使用' end as FCardStatus_name, "
    "c.FAccNum, f_decrypt(c.FResidualAmt) as FResidualAmt1, c.FResidualAmt, c.FUseNum, c.FVipTax, c.FOperDate, "
    "c.fuserid, c.FVipSex, c.birthday, c.marriage, c.FVipTel, c.FDeleted, c.mobile, c.company, c.FSalaryLevel, "
    "c.FVipEmail, c.password, c.forderid, c.FSocialId, c.degree, c.FVipAdd, c.FVipZip, c.favor, c.memo, c.FSaleDate, "
    "c.FConsumVipCount, c.FConsumVipAmt, c.FDecNum, c.FAccNum - c.FDecNum as cur_num, c.FVipSavAmt, c.FConsumAmt, "
    "c.nation, e.FName as FSalesman, e.FNumber as FSalesmanNum, O.FItemID as FCustID, O.FNumber as FCustNum, "
    "O.FName as FCustName, t.type_name as FCard_Type, t.FSavingFlag, t.FAccFlag, d.FName as FEducation, "
    "d.FID as FEduNumber, n.FName as FNation, n.FID as FNationNumber, z.FName as FSalaryName, z.FID as "
    "FSalaryNumber, u.FName as FUserName, ifnull(a.FPlusAmt, 0) as FPlusAmt, strftime('%m-%d', birthday) as BirthMD, "
    "c.fbranchid, s.fname as FbranchName from T_Pos_VipRecord c left join t_emp e on c.forderid = e.FItemID "
    "left join t_Organization O on c.FCustID = O.FItemID join T_Pos_VipType t on c.FCardType = t.FTypeId "
    "left join T_Pos_AddMoneyList a on c.FCardID = a.FCardID and a.Other1 = '初始金额' "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 23) d on c.degree = d.FInterID "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 611) n on c.nation = n.FInterID "
    "left join (select FInterID, FID, FName from t_SubMessage where FTypeID = 616) z on c.FSalaryLevel = z.FInterID "
    "left join t_user u on u.FUserId = c.FUserID left join t_stock s on c.FbranchId = s.fitemid "
    "where c.FDeleted = 0) VW";

std::shared_ptr<lumo::Dictionary> filterOf(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [key, value] : entries) d->setItem(key, value);
    return d;
}

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    benchsupport::LargeDemoShop shop("MEMBER_BENCH_SHOP", "member-reports");
    const std::string file = shop.file();

    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMVipRpt::registerClasses();
    const std::string login = shop.login();
    shop.signIn();

    // ---- the card list ----------------------------------------------------------------
    auto vip = automation::CreateObject("QelMMCBaseData.VIPMaintain");
    vip->let("BaseNumber", "50");
    // Medians of several rounds, the three roads taking turns.
    constexpr int kRounds = 5;
    long rows = 0, vectorRows = 0, plainRows = 0;
    std::vector<double> asRecordset, asVector, readingRows, sqlite;
    sqldb::Database plain(file);
    plain.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
    for (int round = 0; round < kRounds; ++round) {
        asRecordset.push_back(seconds([&] {
            auto list = std::dynamic_pointer_cast<ado::Recordset>(vip->call("GetList", "", "", false, 0).toObject());
            rows = list->recordCount();
        }));
        std::shared_ptr<lumo::Vector> list;
        asVector.push_back(seconds([&] {
            list = std::dynamic_pointer_cast<lumo::Vector>(vip->call("GetList", "", "", true, 0).toObject());
            vectorRows = list->count();
        }));
        // What a caller then pays to read every value of every row once.
        readingRows.push_back(seconds([&] {
            size_t values = 0;
            for (const auto& item : list->items()) {
                const auto& row = static_cast<const lumo::Dictionary&>(*item.obj());
                for (int32_t k = 1; k <= row.count(); ++k) values += !row.item(row.key(k)).isNull();
            }
            if (values == 0) std::printf("  NO VALUES READ\n");
        }));
        // Releasing the list counts with making it, as when it was a local of the timed call.
        asVector.back() += seconds([&] { list.reset(); });
        sqlite.push_back(seconds([&] { plainRows = plain.execute(kPlainCardList).firstResultSet()->rowCount(); }));
    }
    const double plainMedian = median(sqlite);
    std::printf("VIPMaintain.GetList, member cards (type 0), %ld rows, medians of %d rounds%s:\n", rows, kRounds,
                rows == plainRows && rows == vectorRows ? "" : "  ROW COUNTS DIFFER");
    std::printf("  recordset:               %7.3f s  (ratio to plain SQLite %.2f)\n", median(asRecordset),
                median(asRecordset) / plainMedian);
    std::printf("  vector of dictionaries:  %7.3f s  (ratio to plain SQLite %.2f, aim: under 2)\n", median(asVector),
                median(asVector) / plainMedian);
    std::printf("  then reading every value of every row: %7.3f s\n", median(readingRows));
    std::printf("  plain SQLite, same rows: %7.3f s\n", plainMedian);

    // ---- the report procedures for a month ------------------------------------------------
    struct Report {
        int id;
        std::shared_ptr<lumo::Dictionary> filter;
    };
    const char* begin = "2024-04-01 00:00:00";
    const char* end = "2024-04-30 23:59:59";
    const std::vector<Report> reports = {
        {10901, filterOf({{"Year", 2024}, {"Month", 4}, {"ShowSumOnly", 0}, {"ShowVipDo", 0}})},
        {10902, filterOf({{"BDate", begin}, {"EDate", "2024-05-01 00:00:00"}, {"GroupBy", 0}, {"SumOnly", 0}})},
        {10903, filterOf({{"BDate", begin}, {"EDate", end}})},
        {10904, filterOf({{"BDate", begin}, {"EDate", end}, {"GroupBy", 0}, {"SumOnly", 0}})},
        {10905,
         filterOf(
             {{"BDate", "2023-06-01 00:00:00"}, {"EDate", "2023-06-30 23:59:59"}, {"GroupBy", 0}, {"SumOnly", 0}})},
        {10906, filterOf({})},
    };
    std::printf("Member report procedures through GLData for a month (target: under 2 s each):\n");
    for (const auto& report : reports) {
        auto data = automation::CreateObject("QelMVipRpt.GLData");
        data->let("RptID", report.id);
        Variant filter(report.filter);
        long count = 0;
        const double cpuBefore = cpuSeconds();
        const double took = seconds([&] {
            auto rs = std::dynamic_pointer_cast<ado::Recordset>(
                data->call("GetRptData", login, automation::byRef(filter)).toObject());
            count = rs ? rs->recordCount() : 0;
        });
        const double cpu = cpuSeconds() - cpuBefore;
        std::printf("  pr_GetReportData%d: %7.3f s (processor %6.3f s), %ld rows%s\n", report.id, took, cpu, count,
                    cpu < 2.0 ? "" : "  OVER THE TARGET");
    }
    return 0;
}
