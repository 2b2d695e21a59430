// Stored-value top-ups per second through the member tier: each batch (the
// card's new scrambled balance and its journal row, as the card desk sends
// it) goes through MCMaintain.ExecuteSQL and is committed, against the same
// statements committed by hand on a plain SQLite connection. Prints both
// rates and their ratio.
//
// MEMBER_BENCH_BATCHES sets the number of batches (default 2,000).

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ado/Ado.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"
#include "host/ObjectFactory.h"
#include "host/ProxyGlobal.h"
#include "lumo/Registration.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/Database.h"
#include "tsql/Engine.h"

namespace {

constexpr int kCards = 100;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v ? std::atol(v) : fallback;
}

// Page 0 of the stored-value form: the balance, then the journal row.
std::string topUpBatch(long i, bool tsqlForm) {
    const std::string card = "C" + std::to_string(i % kCards);
    const std::string amount = std::to_string(100 + i % 50);
    const std::string balance = std::to_string(1000 + i);
    std::string stored = MemberCardCodec::EncryptAmount(balance);
    std::string end = tsqlForm ? "" : ";";
    return "\r\n update T_Pos_VipRecord set FResidualAmt='" + stored + "' where FCardId='" + card + "'" + end +
           "\r\ninsert " + (tsqlForm ? "" : "into ") +
           "T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, Fbranchid,FBranchno,other1,"
           "FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag)\r\nselect '" +
           card + "'," + amount + ",16394,'" + (tsqlForm ? "2024-05-15 10:30:00" : "2024-05-15 10:30:00.000") +
           "',900,0,'',''," + amount + "," + balance + ",1,'1'";
}

double timeBatches(long batches, const std::function<void(long)>& one) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < batches; ++i) one(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const long batches = envNumber("MEMBER_BENCH_BATCHES", 2000);
    auto dir = std::filesystem::temp_directory_path() / ("member-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "shop.db").string();

    tsql::installAsDefaultExecutor();
    {
        sqldb::Database db(file);
        schema::createAccountSet(db);
        db.execute("insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag) values ('01', '储值卡', '1')");
        for (int c = 0; c < kCards; ++c)
            db.execute("insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus, FResidualAmt) values ('C" +
                       std::to_string(c) + "', '01', '0', '" + MemberCardCodec::EncryptAmount("900") + "')");
    }

    ado::registerClasses();
    lumo::registerClasses();
    host::registerObjectFactory();
    ZarGlobal::registerClasses();
    QelMCardManage::registerClasses();
    const std::string login = "ConnectString={Provider=SQLite;Data Source=" + file +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;"
                              "UserID=16394;UserName=administrator";
    auto shareProps = std::make_shared<automation::DynamicObject>("ShareProps");
    shareProps->on("GetProperty", [&](std::span<automation::Variant>) { return automation::Variant(login); });
    automation::Registry::Override overrides;
    overrides.add("QelPropsMgr.ShareProps", [&] { return shareProps; });
    host::DataSourceGlobal::instance()->dataSource()->setDsn(login);

    // The tier as the host's object factory makes it: each call its own unit of work.
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    double throughTier = timeBatches(batches, [&](long i) { tier->executeSQL(login, topUpBatch(i, true)); });
    // A new object for every save, as the card desk creates it.
    double perSave = timeBatches(batches, [&](long i) {
        auto fresh = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        fresh->executeSQL(login, topUpBatch(i, true));
    });
    tier.reset();

    double plain = 0;
    long long kept = 0;
    {
        sqldb::Database db(file);
        // Every batch through the tier must have been committed.
        kept = db.execute("select count(*) from T_Pos_AddMoneyList").firstResultSet()->at(0, 0).toInteger();
        plain = timeBatches(batches, [&](long i) { db.exec("BEGIN IMMEDIATE;" + topUpBatch(i, false) + ";COMMIT"); });
    }
    std::printf("Stored-value top-ups, %ld batches of one card, a commit each:%s\n", batches,
                kept == 2 * batches ? "" : "  TIER BATCHES NOT ALL KEPT");
    std::printf("  MCMaintain.ExecuteSQL, one object:     %8.0f batches/s\n", batches / throughTier);
    std::printf("  MCMaintain.ExecuteSQL, object per save: %7.0f batches/s\n", batches / perSave);
    std::printf("  plain SQLite, same statements:         %8.0f batches/s\n", batches / plain);
    std::printf("  ratio (tier time / plain time):        %8.2f (object per save %.2f)\n", throughTier / plain,
                perSave / plain);
    std::filesystem::remove_all(dir);
    return 0;
}
