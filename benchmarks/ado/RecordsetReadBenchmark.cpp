// Reads 1,000,000 rows of three columns through a Recordset (open, walk,
// read three fields) and through a plain sqlite3 prepare/step loop over the
// same query, and prints rows per second of each and their ratio.
//
//   adoBenchmark [rows]        (default 1000000)
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ado/Ado.h"
#include "automation/Variant.h"
#include "sqldb/Database.h"

#ifdef ADO_BENCHMARK_WITH_TSQL
#include "tsql/Engine.h"
#endif

namespace {

constexpr const char* kQuery = "select FItemID, FName, FPrice from t_Item";

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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
    double openSeconds = 0;  // Recordset only: running the query and keeping its rows
};

Totals plainLoop(const std::string& path) {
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
    return t;
}

Totals throughRecordset(const std::string& path, const std::shared_ptr<sqldb::Executor>& executor) {
    auto cn = std::make_shared<ado::Connection>();
    cn->setCursorLocation(ado::adUseClient);
    cn->open("Provider=SQLite;Data Source=" + path);
    if (executor) cn->setExecutor(executor);
    auto rs = std::make_shared<ado::Recordset>();
    Totals t;
    auto start = Clock::now();
    rs->open(automation::Variant(kQuery), automation::Variant(cn), ado::adOpenStatic, ado::adLockReadOnly);
    t.openSeconds = seconds(start);
    auto fields = rs->fields();
    auto id = fields->at(0), name = fields->at(1), price = fields->at(2);
    for (; !rs->eof(); rs->moveNext()) {
        t.ids += id->value().toLong();
        t.chars += static_cast<long long>(name->value().str().size());
        t.price += price->value().toDouble();
        ++t.rows;
    }
    rs->close();
    cn->close();
    return t;
}

template <class F>
double best(int runs, F&& f, Totals& out) {
    double bestTime = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        Totals t = f();
        double time = seconds(start);
        if (time < bestTime) {
            bestTime = time;
            out = t;
        }
    }
    return bestTime;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    auto dir = std::filesystem::temp_directory_path() / ("ado-benchmark-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "rows.db").string();
    fill(path, rows);

    Totals plain, viaRs;
    double plainTime = best(5, [&] { return plainLoop(path); }, plain);
    double rsTime = best(5, [&] { return throughRecordset(path, nullptr); }, viaRs);
    if (plain.rows != viaRs.rows || plain.ids != viaRs.ids || plain.chars != viaRs.chars) {
        std::fprintf(stderr, "the two readings differ\n");
        return 1;
    }
    std::printf("rows: %d (three fields each: integer, text, float)\n", rows);
    std::printf("sqlite3 prepare/step loop:       %12.0f rows/s  (%.3f s)\n", rows / plainTime, plainTime);
    std::printf("Recordset, pass-through SQL:     %12.0f rows/s  (%.3f s; open %.3f s)\n", rows / rsTime, rsTime,
                viaRs.openSeconds);
    std::printf("ratio Recordset / plain loop:    %12.2f\n", rsTime / plainTime);
#ifdef ADO_BENCHMARK_WITH_TSQL
    Totals viaEngine;
    double engineTime = best(5, [&] { return throughRecordset(path, tsql::Engine::shared()); }, viaEngine);
    std::printf("Recordset, T-SQL engine:         %12.0f rows/s  (%.3f s; open %.3f s)\n", rows / engineTime,
                engineTime, viaEngine.openSeconds);
    std::printf("ratio Recordset (engine) / plain:%12.2f\n", engineTime / plainTime);
#endif
    std::filesystem::remove_all(dir);
    return 0;
}
