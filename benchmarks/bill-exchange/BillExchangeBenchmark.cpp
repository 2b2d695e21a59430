// The POS sale-bill run on the large demo shop: every POS row of its 90 days
// converted in one run (bills per day, terminal and direction with their
// stock, invoices and hook groups), the rows per second and the total time
// (aims: 1,000,000 rows in under 30 s, and under 1.25 times the plain
// program's time below at 1,000,000 and 100,000 rows), and the peak memory of the run over
// 100,000 and over 1,000,000 rows, which should be about equal: the run
// holds one day's tickets, never the rows. Beside it the same conversion
// written plainly on SQLite with prepared statements (PlainBillRun.h) on a
// copy of the same shop, and the run's time as a multiple of the plain
// program's; what the two wrote is compared row by row, and the program
// fails where it differs.
//
//   billExchangeBenchmark [rows]        default 1,000,000 (and always 100,000)
//
// BILL_BENCH_DIR=<folder>: where the demo shops are kept between runs (each
// run converts a copy); without it they are made in a temporary folder.
// BILL_BENCH_KEEP=<folder>: where the converted copies are left.
// BILL_BENCH_FIRST=<rows>: the first run on a shop of that many rows, as
// dense as the 1,000,000-row one, instead of 100,000.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlainBillRun.h"
#include "QelBusinessExchange/Registration.h"
#include "SaleBillRun.h"
#include "benchsupport/Timing.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/ResultSetMemory.h"
#include "tsql/Engine.h"

namespace {

namespace fs = std::filesystem;
using namespace QelBusinessExchange;

const sqldb::DateTime kLastDay{2024, 5, 20};

// The run's time against the plain program's, at 1,000,000 rows and at 100,000.
constexpr double kPlainAim = 1.25;

// The demo shop of that many POS rows; its current period is the month of
// its first sales, so that the run may take them all.
fs::path shopOf(const fs::path& folder, int rows, int days = 90) {
    fs::path file =
        folder / ("demo-" + std::to_string(rows) + (days == 90 ? "" : "-" + std::to_string(days) + "d") + ".db");
    if (fs::exists(file)) return file;
    auto start = std::chrono::steady_clock::now();
    {
        sqldb::Database db((file.string() + ".new"));
        schema::AccountSetOptions accountSet;
        accountSet.startYear = 2024;
        accountSet.startPeriod = 2;
        schema::createAccountSet(db, accountSet);
        auto options = schema::DemoShopOptions::large();
        options.saleRows = rows;
        options.memberCards = 0;
        options.lastDay = kLastDay;
        options.days = days;
        schema::generateDemoShop(db, options);
    }
    fs::rename(file.string() + ".new", file);
    std::printf("demo shop of %d POS rows made in %.1f s\n", rows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return file;
}

long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Figures {
    long rows = 0, bills = 0, failed = 0;
    double seconds = 0;
    double cpuSeconds = 0;  // this run's processor time, which a busy machine does not stretch
    long peakKb = 0;
    long keptKb = 0;       // result memory kept for reuse at the end (part of the peak)
    bool differs = false;  // the plain program wrote other rows than the run (convertBoth)
};

void print(const Figures& f) {
    std::printf(
        "%8ld POS rows: %6ld bills (%ld failed) in %7.1f s (processor %7.1f s), %9.0f rows/s, peak memory of the "
        "run %7.1f MB (result memory kept %.1f MB)\n",
        f.rows, f.bills, f.failed, f.seconds, f.cpuSeconds, f.seconds > 0 ? f.rows / f.seconds : 0.0, f.peakKb / 1024.0,
        f.keptKb / 1024.0);
    std::fflush(stdout);
}

// The two roads of the same conversion: the run, and the plain program.
enum class Road { Run, Plain };

const PosRange kRange{"2024-02-01", "2024-05-21", "2024-02-01"};
const SaleBillChoices kChoices{101, 100, 301, 16394, 0};

// The conversion in a process of its own, so that its peak memory is its
// own; the converted copy is left in `folder` as "<road>.db".
Figures convertIn(const fs::path& source, const fs::path& folder, Road road = Road::Run) {
    fs::path copy = folder / (road == Road::Run ? "run.db" : "plain.db");
    // A run killed before leaves its log beside the copy; the next copy must
    // not be read through it.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix);
    fs::copy_file(source, copy);
    int fds[2];
    if (::pipe(fds) != 0) std::exit(2);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Figures f;
        std::string props = "ConnectString={Provider=SQLite;Data Source=" + copy.string() + "}";
        {
            sqldb::Database db(copy.string());
            auto n = db.execute("select count(*) from T_Pos_SaleList");
            f.rows = static_cast<long>(n.lastResultSet()->at(0, 0).toInteger());
        }
        // What the run itself takes, not what opening the program took.
        std::ofstream("/proc/self/clear_refs") << "5";
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = benchsupport::cpuSeconds();
        if (road == Road::Run) {
            SaleBillRun run(props, kRange, kChoices, true);
            RunCount count;
            run.run(count, [](const SaleBillHead& head, const std::string& why) {
                std::fprintf(stderr, "bill of %s %s failed: %s\n", head.FDate.c_str(), head.FExplanation.c_str(),
                             why.c_str());
            });
            f.bills = count.written;
            f.failed = count.failed;
        } else {
            auto written = plainbills::plainSaleBillRun(copy, kRange, kChoices);
            f.bills = written.bills;
            f.failed = written.failed;
        }
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = benchsupport::cpuSeconds() - cpuStart;
        f.peakKb = peakKilobytes();
        f.keptKb = static_cast<long>(sqldb::keptRowMemory() / 1024);
        if (::write(fds[1], &f, sizeof f) != sizeof f) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    Figures f;
    if (::read(fds[0], &f, sizeof f) != sizeof f) std::fprintf(stderr, "the run ended without figures\n");
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return f;
}

// Removes the converted copy of a road, or keeps it where BILL_BENCH_KEEP
// names a folder, to compare what two builds wrote.
void dropConverted(const fs::path& folder, Road road, long rows) {
    const fs::path copy = folder / (road == Road::Run ? "run.db" : "plain.db");
    if (const char* keep = std::getenv("BILL_BENCH_KEEP")) {
        fs::path kept = fs::path(keep) / ((road == Road::Run ? "converted-" : "plain-") + std::to_string(rows) + ".db");
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(kept.string() + suffix);
            if (fs::exists(copy.string() + suffix)) fs::rename(copy.string() + suffix, kept.string() + suffix);
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix);
}

// The run and the plain program over the same shop: the run's figures, the
// plain program's, the ratio of their times, and whether they wrote the same.
Figures convertBoth(const fs::path& shop, const fs::path& folder) {
    Figures run = convertIn(shop, folder, Road::Run);
    print(run);
    Figures plain = convertIn(shop, folder, Road::Plain);
    const double times = plain.seconds > 0 ? run.seconds / plain.seconds : 0.0;
    std::printf(
        "%8ld POS rows, plain SQLite: %6ld bills (%ld failed) in %7.1f s (processor %7.1f s); the run takes %.2f "
        "times as long (processor %.2f; aim: under %.2f, %s)\n",
        plain.rows, plain.bills, plain.failed, plain.seconds, plain.cpuSeconds, times,
        plain.cpuSeconds > 0 ? run.cpuSeconds / plain.cpuSeconds : 0.0, kPlainAim,
        times < kPlainAim ? "met" : "missed");
    const auto differing = plainbills::differingRows(folder / "run.db", folder / "plain.db");
    if (differing.empty()) {
        const auto wrote = plainbills::billTables(folder / "run.db");
        std::printf("         the plain program wrote the rows the run wrote: %s\n",
                    wrote.empty() ? "" : wrote.front().c_str());
    } else {
        for (const auto& line : differing) std::printf("         differs: %s\n", line.c_str());
        run.differs = true;
    }
    std::fflush(stdout);
    dropConverted(folder, Road::Run, run.rows);
    dropConverted(folder, Road::Plain, plain.rows);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    tsql::installAsDefaultExecutor();
    hostui::registerPlatform();
    QelBusinessExchange::registerClasses();

    fs::path folder;
    bool temporary = false;
    if (const char* kept = std::getenv("BILL_BENCH_DIR")) {
        folder = kept;
    } else {
        folder = fs::temp_directory_path() / ("bill-exchange-bench-" + std::to_string(::getpid()));
        temporary = true;
    }
    fs::create_directories(folder);

    // BILL_BENCH_FIRST=<rows>: the first run on a smaller shop as dense as
    // the 1,000,000-row one (its bills as long), fewer days, for a run under
    // an instruction counter.
    Figures small;
    if (const char* first = std::getenv("BILL_BENCH_FIRST")) {
        const int firstRows = std::atoi(first);
        small =
            convertBoth(shopOf(folder, firstRows, std::max(1, static_cast<int>(90LL * firstRows / 1000000))), folder);
    } else {
        small = convertBoth(shopOf(folder, 100000), folder);
    }
    Figures large = convertBoth(shopOf(folder, rows), folder);
    std::printf("peak memory %ld rows / %ld rows: %.2f\n", large.rows, small.rows,
                small.peakKb > 0 ? static_cast<double>(large.peakKb) / small.peakKb : 0.0);
    std::printf(
        "aim: the run under %.2f times the plain program's time at 1,000,000 rows and at 100,000, and 1,000,000 rows "
        "in under 30 s; peak memory about that of 100,000 rows\n",
        kPlainAim);
    if (temporary) fs::remove_all(folder);
    // A ratio to a plain program that does other work says nothing.
    return small.differs || large.differs ? 1 : 0;
}
