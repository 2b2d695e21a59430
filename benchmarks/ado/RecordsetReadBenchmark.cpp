// Reads 1,000,000 rows of three columns through a Recordset (open, walk,
// read three fields) and through a plain sqlite3 prepare/step loop over the
// same query, and prints rows per second of each and their ratio (aim: at or
// under 1.3). The readings take turns, round after round, in one process
// over one file, and each keeps its best round: a busy machine slows them
// alike. Both the time on the clock and the processor time of the process
// are shown; on a machine busy with other work the second is the steadier.
//
//   adoBenchmark [rows] [plain|recordset|engine]
//
// rows defaults to 1000000; naming one reading runs only that one (for a
// profiler).
#include <sqlite3.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ado/Ado.h"
#include "automation/Variant.h"
#include "sqldb/Database.h"
#include "sqldb/ResultSetMemory.h"

#ifdef ADO_BENCHMARK_WITH_TSQL
#include "tsql/Engine.h"
#endif

namespace {

constexpr const char* kQuery = "select FItemID, FName, FPrice from t_Item";
constexpr int kRounds = 9;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Resident memory of this process, in bytes.
long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void fill(const std::string& path, int rows) {
    sqldb::Database db(path);
    db.exec("create table t_Item (FItemID integer primary key, FName varchar(40), FPrice float)");
    db.exec("begin");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), "insert into t_Item values (?, ?, ?)", -1, &stmt, nullptr);
    char name[32];
    for (int i = 1; i <= rows; ++i) {
        int n = std::snprintf(name, sizeof name, "Item %07d", i);
        sqlite3_bind_int(stmt, 1, i);
        sqlite3_bind_text(stmt, 2, name, n, SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 3, i * 0.25);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    db.exec("commit");
}

struct Totals {
    long long ids = 0;
    long long chars = 0;
    double price = 0;
    long long rows = 0;
    double seconds = 0;
    double cpu = 0;           // processor time
    double openSeconds = 0;   // Recordset only: running the query and keeping its rows
    double walkSeconds = 0;   // Recordset only: moving through the rows and reading the fields
    long long heldBytes = 0;  // Recordset only: resident memory the open added
};

Totals plainLoop(const std::string& path) {
    auto start = Clock::now();
    double cpuStart = cpuSeconds();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
    Totals t;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        t.ids += sqlite3_column_int64(stmt, 0);
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        t.chars += sqlite3_column_bytes(stmt, 1) + (text ? text[0] & 0 : 0);
        t.price += sqlite3_column_double(stmt, 2);
        ++t.rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    t.seconds = seconds(start);
    t.cpu = cpuSeconds() - cpuStart;
    return t;
}

Totals throughRecordset(const std::string& path, const std::shared_ptr<sqldb::Executor>& executor) {
    auto start = Clock::now();
    double cpuStart = cpuSeconds();
    auto cn = std::make_shared<ado::Connection>();
    cn->setCursorLocation(ado::adUseClient);
    cn->open("Provider=SQLite;Data Source=" + path);
    if (executor) cn->setExecutor(executor);
    auto rs = std::make_shared<ado::Recordset>();
    Totals t;
    long long before = residentBytes();
    auto openStart = Clock::now();
    rs->open(automation::Variant(kQuery), automation::Variant(cn), ado::adOpenStatic, ado::adLockReadOnly);
    t.openSeconds = seconds(openStart);
    t.heldBytes = residentBytes() - before;
    auto fields = rs->fields();
    auto id = fields->at(0), name = fields->at(1), price = fields->at(2);
    auto walkStart = Clock::now();
    for (; !rs->eof(); rs->moveNext()) {
        t.ids += id->value().toLong();
        t.chars += static_cast<long long>(name->value().str().size());
        t.price += price->value().toDouble();
        ++t.rows;
    }
    t.walkSeconds = seconds(walkStart);
    rs->close();
    cn->close();
    t.seconds = seconds(start);
    t.cpu = cpuSeconds() - cpuStart;
    return t;
}

struct Reading {
    const char* name;
    const char* label;
    std::shared_ptr<sqldb::Executor> executor;
    bool plain;
    Totals best;
    double bestCpu = 0;
    bool ran = false;
};

void keepBest(Reading& r, const Totals& t) {
    if (!r.ran || t.seconds < r.best.seconds) r.best = t;
    if (!r.ran || t.cpu < r.bestCpu) r.bestCpu = t.cpu;
    r.ran = true;
}

bool sameRows(const Totals& a, const Totals& b) {
    return a.rows == b.rows && a.ids == b.ids && a.chars == b.chars && a.price == b.price;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const char* only = argc > 2 ? argv[2] : nullptr;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: adoBenchmark [rows] [plain|recordset|engine]\n");
        return 2;
    }

    std::vector<Reading> readings;
    readings.push_back({"plain", "sqlite3 prepare/step loop:", nullptr, true, {}});
    readings.push_back({"recordset", "Recordset, pass-through SQL:", nullptr, false, {}});
#ifdef ADO_BENCHMARK_WITH_TSQL
    readings.push_back({"engine", "Recordset, T-SQL engine:", tsql::Engine::shared(), false, {}});
#endif
    if (only) {
        std::erase_if(readings, [&](const Reading& r) { return std::strcmp(r.name, only) != 0; });
        if (readings.empty()) {
            std::fprintf(stderr, "no reading named %s\n", only);
            return 2;
        }
    }

    auto dir = std::filesystem::temp_directory_path() / ("ado-benchmark-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "rows.db").string();
    fill(path, rows);

    for (int round = 0; round < kRounds; ++round)
        for (auto& r : readings) keepBest(r, r.plain ? plainLoop(path) : throughRecordset(path, r.executor));
    // Once more with no memory kept from earlier results: the first open of a
    // process, and what the rows of an open recordset hold.
    Totals cold;
    for (const auto& r : readings)
        if (!r.plain) {
            sqldb::releaseKeptRowMemory();
            cold = throughRecordset(path, r.executor);
            break;
        }
    std::filesystem::remove_all(dir);

    for (const auto& r : readings)
        if (!sameRows(r.best, readings.front().best)) {
            std::fprintf(stderr, "the readings differ\n");
            return 1;
        }
    std::printf("rows: %d (three fields each: integer, text, float); best of %d rounds\n", rows, kRounds);
    const Reading* plain = readings.front().plain ? &readings.front() : nullptr;
    for (const auto& r : readings) {
        const Totals& t = r.best;
        std::printf("%-32s %12.0f rows/s  (%.3f s, processor %.3f s", r.label, rows / t.seconds, t.seconds, r.bestCpu);
        if (!r.plain) std::printf("; open %.3f s, walk %.3f s", t.openSeconds, t.walkSeconds);
        std::printf(")\n");
    }
    if (cold.rows > 0)
        std::printf("Recordset, first open in a process:  open %.3f s; the open recordset holds %.1f MB\n",
                    cold.openSeconds, static_cast<double>(cold.heldBytes) / (1 << 20));
    if (plain)
        for (const auto& r : readings)
            if (!r.plain)
                std::printf("ratio %-26s %12.2f  (processor time %.2f; aim: at or under 1.3)\n",
                            (std::string(r.name) + " / plain loop:").c_str(), r.best.seconds / plain->best.seconds,
                            r.bestCpu / plain->bestCpu);
    return 0;
}
