// Top-ups per second through the stored-value window on the large demo
// shop, one card a save, typed into the grid and confirmed with OK, against
// plain SQLite commits of the same rows (the scrambled balance, the journal
// row with its operation, the operation's row that makes a save tried again
// harmless, the log row), with the ratios. Three figures of the window:
//
//   save path   the amount checks, the batch that reads the balance and
//               writes balance and journal, the operation log: what OK
//               costs before the page is queried again. The aim (a ratio
//               under 1.3, wall and processor) is read on this line.
//   page again  typing the amount into the grid and querying the page
//               again, as the window does after every save.
//   whole       both: what a clerk's save takes from typing to the fresh
//               page.
//
// The page queried again is measured as the search button queries it (the
// same query the window runs after a save): one run types and confirms,
// another types and searches; their difference is the save path.
//
// The plain road writes what the save writes, page for page: each row a
// save commits is a page of the write-ahead log and its share of the
// checkpoints, which no road can spare. It is also run without the
// operation's row, as the figure was first measured, and printed with its
// ratio for comparison.
//
// STORED_BENCH_SHOP=<file>: the demo account set to use; made there when the
// file does not exist yet. Without it the shop is made in a temporary folder.
// STORED_BENCH_ROUNDS=<n>: the rounds to run instead of 21 (one or two under
// valgrind --tool=callgrind, whose counts need no median).

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/Registration.h"
#include "QelMCBaseData/Registration.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarGlobal/Registration.h"
#include "ZarVBF/Registration.h"
#include "automation/Registry.h"
#include "benchsupport/LargeDemoShop.h"
#include "benchsupport/Timing.h"
#include "host/PropertyBag.h"
#include "hostui/HostWindows.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"
#include "tsql/Engine.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Session.h"

namespace {

constexpr int kTopUps = 200;
// The save path's time against the plain road's, wall and processor alike.
constexpr double kSaveAim = 1.3;
// Each save path is the difference of two runs and a checkpoint of the
// write-ahead log may fall in either, and a round lasts a tenth of a second
// on a machine others share: the median of many rounds holds.
constexpr int kRounds = 21;

int roundsToRun() {
    const char* asked = std::getenv("STORED_BENCH_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : kRounds;
    return rounds > 0 ? rounds : kRounds;
}

// The clerk confirms every save, and lets a new search drop the amount he
// typed (the window asks whether to save it: the road measured is the
// search's without the save).
class StoredBenchYes : public ui::DialogHost {
public:
    ui::DialogAnswer show(const ui::DialogRequest& request) override {
        ui::DialogAnswer answer;
        const int buttons = request.style & 7;
        answer.button = buttons == ui::vbYesNo ? ui::vbYes : buttons == ui::vbYesNoCancel ? ui::vbNo : ui::vbOK;
        return answer;
    }
};

// Opens the window on the card and types a top-up `saves` times, each
// followed by `after` (OK, or the search that queries the page again).
double windowRun(const std::string& card, int saves, const std::string& after) {
    std::string script = "set itNo(1) " + card + "\nclick cmdSearch(1)\n";
    for (int i = 0; i < saves; ++i) script += "edit vsDetail(1) 3 1 10.25\n" + after + "\n";
    script += "click cmdCancel\n";
    ui::Session session(script);
    ui::app().setDialogHost(std::make_shared<StoredBenchYes>());
    auto entry = automation::CreateObject("QelCardManage.Application");
    return benchsupport::seconds([&] { entry->call("ShowForm", 5, 0); });
}

// `withOperation`: the operation's row as well, under an identifier made as
// the window makes its own, and named by the journal row.
double plainRun(sqldb::Database& db, const std::string& card, int saves, bool withOperation) {
    double balance = 0;
    return benchsupport::seconds([&] {
        for (int i = 0; i < saves; ++i) {
            db.beginTransaction();
            const double old = balance;
            balance += 10.25;
            sqldb::Value operation;
            if (withOperation) {
                operation = sqldb::Value(QelMCardManage::OperationId::make());
                db.execute(
                    "insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate) values (?, '', "
                    "'2024-05-20 09:00:00')",
                    std::vector<sqldb::Value>{operation});
            }
            db.execute("update T_Pos_VipRecord set FResidualAmt = ? where FCardId = ?",
                       std::vector<sqldb::Value>{sqldb::Value(MemberCardCodec::EncryptAmount(std::to_string(balance))),
                                                 sqldb::Value(card)});
            db.execute(
                "insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, Fbranchid, "
                "FBranchno, other1, FPlusRealAmt, FResidualAmt, FBalanceStyle, FComFlag, FOperationID) values (?, "
                "10.25, 16394, '2024-05-20 09:00:00', ?, 0, '', '', 10.25, ?, 1, '1', ?)",
                std::vector<sqldb::Value>{sqldb::Value(card), sqldb::Value(old), sqldb::Value(balance), operation});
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
    hostui::registerPlatform();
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
    // window's card queries read. And from the same operation log: the
    // window's rows carry the session's fixed time, which sorts before the
    // plain road's, so from the second round on each would go into the
    // middle of the log's date index, ahead of the plain rows of earlier
    // rounds, where a shop's rows (written at the time they are written)
    // always go to its end, as the plain road's do.
    //
    // And from an empty write-ahead log: a road's commits then pay the
    // checkpoints of their own pages (one in each run of 200 saves), not
    // whichever checkpoint the frames of earlier runs happen to bring on.
    auto forgetBenchTopUps = [&] {
        sqldb::Database db(file);
        db.execute("delete from T_Pos_AddMoneyList where FCardId = ? and FPlusAmt = 10.25",
                   std::vector<sqldb::Value>{sqldb::Value(card)});
        db.execute("delete from t_HostLog where FFunctionID = 'MCM0001' and FDescription = ?",
                   std::vector<sqldb::Value>{sqldb::Value("储值管理---会员卡充值")});
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    };

    // Wall and processor seconds of a step, with the kernel's share of the
    // processor time (writes to the log, locks, checkpoints) and the page
    // faults, which tell a save's system calls from its own work; the machine
    // may be busy, so every figure is the median of its rounds.
    struct Seconds {
        double wall = 0, cpu = 0, system = 0, faults = 0;
        Seconds operator-(const Seconds& o) const {
            return {wall - o.wall, cpu - o.cpu, system - o.system, faults - o.faults};
        }
    };
    struct Kernel {
        double system = 0, faults = 0;
    };
    auto kernelSoFar = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return Kernel{static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6,
                      static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
    };
    auto measure = [&](const std::function<double()>& step) {
        const Kernel kernel = kernelSoFar();
        const double cpu = benchsupport::cpuSeconds();
        Seconds s;
        s.wall = step();
        s.cpu = benchsupport::cpuSeconds() - cpu;
        const Kernel after = kernelSoFar();
        s.system = after.system - kernel.system;
        s.faults = after.faults - kernel.faults;
        return s;
    };
    struct Figure {
        std::vector<double> wall, cpu, system, faults;
        void add(const Seconds& s) {
            wall.push_back(s.wall);
            cpu.push_back(s.cpu);
            system.push_back(s.system);
            faults.push_back(s.faults);
        }
        double medianWall() const { return benchsupport::median(wall); }
        double medianCpu() const { return benchsupport::median(cpu); }
    };
    Figure whole, savePath, pageAgain, plain, plainThreeRows;
    const int rounds = roundsToRun();
    for (int round = 0; round < rounds; ++round) {
        forgetBenchTopUps();
        const Seconds opening = measure([&] { return windowRun(card, 0, ""); });
        const Seconds saved = measure([&] { return windowRun(card, kTopUps, "click cmdOk"); });
        forgetBenchTopUps();
        const Seconds searched = measure([&] { return windowRun(card, kTopUps, "click cmdSearch(1)"); });
        whole.add(saved - opening);
        pageAgain.add(searched - opening);
        savePath.add(saved - searched);
        forgetBenchTopUps();
        // Opened outside the clocks: neither counts the schema read at opening.
        sqldb::Database db(file);
        db.setExecutor(std::make_shared<sqldb::PassThroughExecutor>());
        const Seconds direct = measure([&] { return plainRun(db, card, kTopUps, true); });
        plain.add(direct);
        forgetBenchTopUps();
        plainThreeRows.add(measure([&] { return plainRun(db, card, kTopUps, false); }));
    }
    const double plainWall = plain.medianWall(), plainCpu = plain.medianCpu();
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("stored-value top-ups of card %s, %d saves (median of %d rounds; wall / processor seconds)\n",
                card.c_str(), kTopUps, rounds);
    auto line = [&](const char* name, const Figure& f, bool withRatio) {
        const double wall = f.medianWall(), cpu = f.medianCpu();
        std::printf("  %-46s %7.3f s / %6.3f s  %8.1f top-ups/s", name, wall, cpu, wall > 0 ? kTopUps / wall : 0.0);
        if (withRatio) std::printf("  ratio %5.2f / %5.2f", ratio(wall, plainWall), ratio(cpu, plainCpu));
        std::printf("\n    of which system %6.1f us, %5.2f page faults a save\n",
                    benchsupport::median(f.system) * 1e6 / kTopUps, benchsupport::median(f.faults) / kTopUps);
    };
    line("window, whole: type, OK, page again", whole, true);
    line("window, save path: checks, batch, log (aim)", savePath, true);
    const double savedWall = ratio(savePath.medianWall(), plainWall), savedCpu = ratio(savePath.medianCpu(), plainCpu);
    std::printf("    against the aim, under %.2f: wall %.2f %s, processor %.2f %s\n", kSaveAim, savedWall,
                savedWall < kSaveAim ? "met" : "missed", savedCpu, savedCpu < kSaveAim ? "met" : "missed");
    line("window, page again: type, query the page", pageAgain, true);
    line("plain SQLite: operation, balance, journal, log", plain, false);
    line("plain SQLite without the operation's row", plainThreeRows, false);
    std::printf("  save path against it (as first measured): ratio %5.2f / %5.2f\n",
                ratio(savePath.medianWall(), plainThreeRows.medianWall()),
                ratio(savePath.medianCpu(), plainThreeRows.medianCpu()));
    std::printf("  the aim, a ratio under %.2f, is read on the save path, wall and processor\n", kSaveAim);
    host::PropertyBag::withdraw();
    return 0;
}
