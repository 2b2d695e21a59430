// Top-ups per second through the stored-value window's whole save path on
// the large demo shop: one card a save, typed into the grid, then OK (the
// amount checks, the batch that reads the balance and writes balance and
// journal, the operation log, the page queried again), against plain SQLite
// commits of the same rows (the scrambled balance, the journal row, the log
// row), with the ratio.
//
// STORED_BENCH_SHOP=<file>: the demo account set to use; made there when the
// file does not exist yet. Without it the shop is made in a temporary folder.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/Registration.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/HostServices.h"
#include "host/PropertyBag.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"

namespace {

constexpr int kTopUps = 200;
constexpr int kRounds = 3;

// The clerk confirms every save.
class StoredBenchYes : public ui::DialogHost {
public:
    ui::DialogAnswer show(const ui::DialogRequest& request) override {
        ui::DialogAnswer answer;
        answer.button = (request.style & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
        return answer;
    }
};

// Opens the window on the card and makes `saves` top-ups of it.
double windowRun(const std::string& card, int saves) {
    std::string script = "set itNo(1) " + card + "\nclick cmdSearch(1)\n";
    for (int i = 0; i < saves; ++i) script += "edit vsDetail(1) 3 1 10.25\nclick cmdOk\n";
    script += "click cmdCancel\n";
    ui::Session session(script);
    ui::app().setDialogHost(std::make_shared<StoredBenchYes>());
    auto entry = automation::CreateObject("QelCardManage.Application");
    return benchsupport::seconds([&] { entry->call("ShowForm", 5, 0); });
}

double plainRun(const std::string& file, const std::string& card, int saves) {
    sqldb::Database db(file);
    db.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
    double balance = 0;
    return benchsupport::seconds([&] {
        for (int i = 0; i < saves; ++i) {
            db.beginTransaction();
            const double old = balance;
            balance += 10.25;
            db.execute("update T_Pos_VipRecord set FResidualAmt = ? where FCardId = ?",
                       std::vector<sqldb::Value>{sqldb::Value(MemberCardCodec::EncryptAmount(std::to_string(balance))),
                                                 sqldb::Value(card)});
            db.execute(
                "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, Fbranchid, "
                "FBranchno, other1, FPlusRealAmt, FResidualAmt, FBalanceStyle, FComFlag) values (?, 10.25, 16394, "
                "'2024-05-20 09:00:00', ?, 0, '', '', 10.25, ?, 1, '1')",
                std::vector<sqldb::Value>{sqldb::Value(card), sqldb::Value(old), sqldb::Value(balance)});
            db.execute(
                "insert into t_HostLog (FSource, FDate, FUserID, FFunctionID, FType, FDescription, "
                "FMachineName, FIPAddress) values (0, '2024-05-20 09:00:00', 16394, 'MCM0001', 1, "
                "'储值管理---会员卡充值', 'BENCH', '127.0.0.1')");
            db.commitTransaction();
        }
    });
}

}  // namespace

int main() {
    tsql::installAsDefaultExecutor();
    host::registerPlatform();
    benchsupport::LargeDemoShop shop("STORED_BENCH_SHOP", "stored-value");
    const std::string file = shop.file();
    ZarGlobal::registerClasses();
    ZarVBF::registerClasses();
    QelMCardManage::registerClasses();
    QelMMCBaseData::registerClasses();
    QelMCBaseData::registerClasses();
    QelCardManage::registerClasses();
    shop.signIn();

    std::string card;
    {
        sqldb::Database db(file);
        auto r = db.execute(
            "select min(r.FCardId) from T_Pos_VipRecord r join T_Pos_VipType t on t.FTypeId = r.FCardType "
            "where r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '1'");
        card = r.lastResultSet()->at(0, 0).toText();
        // The window lists cards valid after today, whatever today the clock says.
        db.execute("update T_Pos_VipRecord set FVipEndDate = '2099-12-31' where FCardId = ?",
                   std::vector<sqldb::Value>{sqldb::Value(card)});
    }
    // Every round starts from the same card: the top-ups of earlier rounds
    // and runs would otherwise lengthen the card's journal, which the
    // window's card queries read.
    auto forgetBenchTopUps = [&] {
        sqldb::Database db(file);
        db.execute("delete from T_Pos_AddMoneyList where FCardId = ? and FPlusAmt = 10.25",
                   std::vector<sqldb::Value>{sqldb::Value(card)});
    };

    // Wall and processor seconds of a step; the machine may be busy, so the
    // middle of three rounds is told.
    struct Reading {
        std::vector<double> wall, cpu;
    };
    auto measure = [](Reading& reading, const std::function<double()>& step) {
        const double cpu = benchsupport::cpuSeconds();
        reading.wall.push_back(step());
        reading.cpu.push_back(benchsupport::cpuSeconds() - cpu);
    };
    Reading opening, window, plain;
    for (int round = 0; round < kRounds; ++round) {
        forgetBenchTopUps();
        measure(opening, [&] { return windowRun(card, 0); });
        measure(window, [&] { return windowRun(card, kTopUps); });
        forgetBenchTopUps();
        measure(plain, [&] { return plainRun(file, card, kTopUps); });
    }
    auto saves = [&](const std::vector<double>& withSaves, const std::vector<double>& opened) {
        return benchsupport::median(withSaves) - benchsupport::median(opened);
    };
    const double windowWall = saves(window.wall, opening.wall), windowCpu = saves(window.cpu, opening.cpu);
    const double plainWall = benchsupport::median(plain.wall), plainCpu = benchsupport::median(plain.cpu);
    std::printf("stored-value top-ups of card %s, %d saves (middle of %d rounds; wall / processor seconds)\n",
                card.c_str(), kTopUps, kRounds);
    std::printf("  window: checks + batch + log + page again  %8.3f s / %6.3f s  %8.1f top-ups/s\n", windowWall,
                windowCpu, windowWall > 0 ? kTopUps / windowWall : 0.0);
    std::printf("  plain SQLite: balance, journal, log        %8.3f s / %6.3f s  %8.1f top-ups/s\n", plainWall,
                plainCpu, plainWall > 0 ? kTopUps / plainWall : 0.0);
    std::printf("  ratio                                      %8.1f   / %6.1f\n",
                plainWall > 0 ? windowWall / plainWall : 0.0, plainCpu > 0 ? windowCpu / plainCpu : 0.0);
    host::PropertyBag::withdraw();
    return 0;
}
