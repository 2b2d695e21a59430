// The report query over 1,000,000 sale rows on the PostgreSQL server: the
// system's T-SQL text run through the engine, against the same query written
// directly for the server, on the same table (made by the engine, so its
// values are held as the engine holds them). The readings take turns, round
// after round, and each keeps its best round: a busy machine slows them
// alike. Prints the ratio (aim below 1.2).
//
// Then lookups by key on a table of as many cards, the engine's text against
// the lookup written for the server (medians of rounds), with the server's
// plan of the engine's statement, and what a lookup costs when the key is
// indexed only as stored (the engine compares keys without their trailing
// blanks, which such an index cannot serve).
//
//   pgReportBenchmark [rows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport/Timing.h"

#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"
#include "tsql/PostgresRuntime.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;

const char* kTsqlReport =
    "select FBranchNo, FItemID, sum(FQty) as FQty, sum(FAmount) as FAmount, count(*) as FRows "
    "from T_Pos_SaleList where FOperDate >= '2024-03-01' and FOperDate < '2024/10/01' "
    "group by FBranchNo, FItemID order by FBranchNo, FItemID";

const char* kDirectReport =
    "SELECT \"FBranchNo\", \"FItemID\", sum(\"FQty\") AS \"FQty\", sum(\"FAmount\") AS \"FAmount\", "
    "count(*) AS \"FRows\" FROM \"T_Pos_SaleList\" WHERE \"FOperDate\" >= '2024-03-01' AND \"FOperDate\" < "
    "'2024-10-01' GROUP BY \"FBranchNo\", \"FItemID\" ORDER BY \"FBranchNo\", \"FItemID\"";

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void keyLookups(sqldb::PgConnection& pg, tsql::Engine& engine, long rows) {
    engine.execute(pg,
                   "create table T_Card (FCardId varchar(20) not null primary key, FName varchar(40) null, "
                   "FPoints int null)",
                   {});
    pg.exec(
        "INSERT INTO \"T_Card\" SELECT 'C' || lpad(i::text, 8, '0'), 'member ' || i, i % 1000 FROM "
        "generate_series(1, " +
        std::to_string(rows) + ") AS i");
    pg.exec("ANALYZE \"T_Card\"");
    const char* engineText = "select FName, FPoints from T_Card where FCardId = ?";
    const char* directText = "SELECT \"FName\", \"FPoints\" FROM \"T_Card\" WHERE \"FCardId\" = $1";
    auto key = [rows](long i) {
        char text[24];  // "C" and any long
        std::snprintf(text, sizeof text, "C%08ld", i * 7919 % rows + 1);
        return std::vector<sqldb::Value>{sqldb::Value(std::string(text))};
    };
    auto engineLookups = [&](int lookups) {
        std::size_t found = 0;
        for (int i = 0; i < lookups; ++i) found += engine.execute(pg, engineText, key(i)).lastResultSet()->rowCount();
        return found;
    };
    constexpr int kLookups = 2000;
    std::vector<double> engineRounds, directRounds;
    std::size_t engineFound = 0, directFound = 0;
    for (int round = 0; round < kRounds; ++round) {
        engineRounds.push_back(benchsupport::seconds([&] { engineFound = engineLookups(kLookups); }));
        directRounds.push_back(benchsupport::seconds([&] {
            directFound = 0;
            for (int i = 0; i < kLookups; ++i) directFound += pg.query(directText, key(i)).rowCount();
        }));
    }
    // The server's plan of the statement the engine prepared for its text.
    auto prepared = pg.query(
        "SELECT name FROM pg_catalog.pg_prepared_statements WHERE statement LIKE '%FROM \"T_Card\"%rtrim%' "
        "AND statement NOT LIKE '%pg_prepared_statements%'");
    std::string plan = "(not found)";
    if (prepared.rowCount()) {
        auto explained = pg.query("EXPLAIN EXECUTE " + prepared.at(0, 0).toText() + "('C00000042')");
        plan = explained.rowCount() ? explained.at(0, 0).toText() : plan;
    }
    const double engineUs = benchsupport::median(engineRounds) * 1e6 / kLookups,
                 directUs = benchsupport::median(directRounds) * 1e6 / kLookups;
    std::printf(
        "lookup by key in %ld cards on PostgreSQL: engine %.1f us, written for the server %.1f us, ratio %.2f "
        "(aim < 1.3)%s\n"
        "  the server's plan of the engine's lookup: %s\n",
        rows, engineUs, directUs, engineUs / directUs, engineFound == directFound ? "" : "  ROWS DIFFER", plan.c_str());
    // Keys indexed only as stored, as before the engine indexed them trimmed.
    constexpr int kScans = 5;
    pg.exec("DROP INDEX \"T_Card$key1\"");
    const double scanUs = benchsupport::seconds([&] { engineLookups(kScans); }) * 1e6 / kScans;
    std::printf("  with the key indexed only as stored: engine %.1f us per lookup (%.0f times slower)\n", scanUs,
                scanUs / engineUs);
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    auto& server = testsupport::PgCluster::shared();
    sqldb::PgConnection pg(server.parameters(server.createDatabase("report")));
    pg.exec(tsql::postgresRuntimeSql());
    tsql::Engine engine;
    engine.execute(pg,
                   "create table T_Pos_SaleList (FFlowNo varchar(30), FBranchNo varchar(10), FItemID int, "
                   "FQty decimal(18,2), FAmount decimal(18,2), FOperDate datetime)",
                   {});
    pg.exec(
        "INSERT INTO \"T_Pos_SaleList\" SELECT 'F' || i, CASE WHEN i % 20 < 10 THEN '0' || (i % 10) ELSE "
        "(i % 20)::text END, i % 500, i % 7 + 1, (i % 1000) / 10.0, make_timestamp(2024, (i % 12 + 1)::int, "
        "(i % 28 + 1)::int, 10, 0, 0) FROM generate_series(0, " +
        std::to_string(rows - 1) + ") AS i");
    pg.exec("ANALYZE \"T_Pos_SaleList\"");

    double engineBest = 1e30, directBest = 1e30;
    std::size_t engineRows = 0, directRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        engineRows = engine.execute(pg, kTsqlReport, {}).lastResultSet()->rowCount();
        engineBest = std::min(engineBest, secondsSince(start));
        start = Clock::now();
        directRows = pg.query(kDirectReport).rowCount();
        directBest = std::min(directBest, secondsSince(start));
    }
    std::printf(
        "GROUP BY report over %ld rows on PostgreSQL: engine %.3f s, written for the server %.3f s, "
        "ratio %.3f (aim < 1.2)%s\n",
        rows, engineBest, directBest, engineBest / directBest, engineRows == directRows ? "" : "  ROW COUNTS DIFFER");
    keyLookups(pg, engine, rows);
    return engineRows == directRows ? 0 : 1;
}
