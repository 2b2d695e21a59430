// The report query over 1,000,000 sale rows on the PostgreSQL server: the
// system's T-SQL text run through the engine, against the same query written
// directly for the server, on the same table (made by the engine, so its
// values are held as the engine holds them). The readings take turns, round
// after round, and each keeps its best round: a busy machine slows them
// alike. Prints the ratio (aim below 1.2).
//
//   pgReportBenchmark [rows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    return engineRows == directRows ? 0 : 1;
}
