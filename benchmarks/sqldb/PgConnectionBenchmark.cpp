// The PostgreSQL backend against plain libpq on the same local server:
//  - reading N rows of three columns (an integer, a text, a decimal) into a
//    result set through PgConnection::query, against PQexec and a walk over
//    PQgetvalue converting the same values;
//  - single-row commits (BEGIN, INSERT with parameters, COMMIT) through
//    PgConnection's transactions, against the same three calls in libpq.
// The readings take turns, round after round, and each keeps its best round:
// a busy machine slows them alike. The server is a throwaway cluster with
// fsync off, so commits measure the client and the protocol, not the disk.
//
//   pgConnectionBenchmark [rows] [commits]
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport/PlainPostgres.h"
#include "benchsupport/Timing.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"

namespace {

constexpr int kRounds = 5;
constexpr const char* kQuery = "SELECT id, name, price FROM bench_rows";

double readPlain(PGconn* c) {
    PGresult* r = PQexec(c, kQuery);
    double sum = 0;
    for (int i = 0, n = PQntuples(r); i < n; ++i) {
        sum += std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
        sum += PQgetlength(r, i, 1);
        sum += std::strtod(PQgetvalue(r, i, 2), nullptr);
    }
    PQclear(r);
    return sum;
}

double readBackend(sqldb::PgConnection& pg) {
    auto rs = pg.query(kQuery);
    double sum = 0;
    for (std::size_t i = 0, n = rs.rowCount(); i < n; ++i) {
        sum += static_cast<double>(rs.at(i, 0).integer());
        sum += static_cast<double>(rs.at(i, 1).text().size());
        sum += rs.at(i, 2).real();
    }
    return sum;
}

void commitBackend(sqldb::PgConnection& pg, int commits, int base) {
    for (int i = 0; i < commits; ++i) {
        std::vector<sqldb::Value> params{sqldb::Value(base + i), sqldb::Value("row " + std::to_string(base + i))};
        pg.beginTransaction();
        pg.run("INSERT INTO bench_commits VALUES ($1, $2)", params);
        pg.commitTransaction();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int commits = argc > 2 ? std::atoi(argv[2]) : 5000;
    testsupport::PgCluster server;
    auto parameters = server.parameters(server.createDatabase("bench"));
    sqldb::PgConnection pg(parameters);
    PGconn* plain = benchsupport::plainConnection(parameters);
    pg.exec(
        "CREATE TABLE bench_rows(id int PRIMARY KEY, name varchar(40), price numeric(18,2));"
        "INSERT INTO bench_rows SELECT g, 'item ' || g, (g % 10000) / 100.0 FROM generate_series(1, " +
        std::to_string(rows) +
        ") g;"
        "CREATE TABLE bench_commits(id bigint PRIMARY KEY, name text)");

    double bestPlain = 1e9, bestBackend = 1e9;
    double checkPlain = 0, checkBackend = 0;
    for (int round = 0; round < kRounds; ++round) {
        bestPlain = std::min(bestPlain, benchsupport::seconds([&] { checkPlain = readPlain(plain); }));
        bestBackend = std::min(bestBackend, benchsupport::seconds([&] { checkBackend = readBackend(pg); }));
    }
    std::printf("read %d rows: libpq %.0f rows/s, PgConnection %.0f rows/s, ratio %.2f%s\n", rows, rows / bestPlain,
                rows / bestBackend, bestBackend / bestPlain, checkPlain == checkBackend ? "" : " (sums differ!)");

    double bestPlainCommits = 1e9, bestBackendCommits = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        bestPlainCommits =
            std::min(bestPlainCommits,
                     benchsupport::seconds([&] { benchsupport::commitPlain(plain, commits, round * 2 * commits); }));
        bestBackendCommits = std::min(
            bestBackendCommits, benchsupport::seconds([&] { commitBackend(pg, commits, (round * 2 + 1) * commits); }));
    }
    std::printf("single-row commits: libpq %.0f/s, PgConnection %.0f/s, ratio %.2f\n", commits / bestPlainCommits,
                commits / bestBackendCommits, bestBackendCommits / bestPlainCommits);
    PQfinish(plain);
    return 0;
}
