// Single-row commits per second on a PostgreSQL server through ADO (the
// T-SQL engine on the server connection) against the same work in plain
// libpq (BEGIN, INSERT with parameters, COMMIT):
//  - ADO with the values written into the text, as the components write
//    their statements (each text is new to the engine);
//  - ADO with "?" parameters through Connection::run (one text, its plan
//    cached by the engine).
// The readings take turns, round after round, and each keeps its best round:
// a busy machine slows them alike. The server is a throwaway cluster with
// fsync off, so commits measure the client and the protocol, not the disk.
//
//   adoServerCommitBenchmark [commits]
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Constants.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"
#include "tsql/PostgresRuntime.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

PGconn* plainConnection(const sqldb::PgConnection::Parameters& p) {
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {p.host.c_str(), p.port.c_str(),     p.database.c_str(),
                            p.user.c_str(), p.password.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

void commitPlain(PGconn* c, int commits, int base) {
    PQclear(PQprepare(c, "bench_insert", "INSERT INTO bench_commits VALUES ($1::bigint, $2)", 2, nullptr));
    for (int i = 0; i < commits; ++i) {
        std::string id = std::to_string(base + i), name = "row " + id;
        const char* values[] = {id.c_str(), name.c_str()};
        PQclear(PQexec(c, "BEGIN"));
        PQclear(PQexecPrepared(c, "bench_insert", 2, values, nullptr, nullptr, 0));
        PQclear(PQexec(c, "COMMIT"));
    }
    PQclear(PQexec(c, "DEALLOCATE bench_insert"));
}

void commitAdoText(ado::Connection& cn, int commits, int base) {
    for (int i = 0; i < commits; ++i) {
        std::string id = std::to_string(base + i);
        cn.beginTrans();
        cn.execute("insert into bench_commits values (" + id + ", 'row " + id + "')", nullptr, ado::adExecuteNoRecords);
        cn.commitTrans();
    }
}

void commitAdoParameters(ado::Connection& cn, int commits, int base) {
    for (int i = 0; i < commits; ++i) {
        std::vector<sqldb::Value> params{sqldb::Value(base + i), sqldb::Value("row " + std::to_string(base + i))};
        cn.beginTrans();
        cn.run("insert into bench_commits values (?, ?)", params);
        cn.commitTrans();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int commits = argc > 1 ? std::atoi(argv[1]) : 3000;
    testsupport::PgCluster server;
    auto parameters = server.parameters(server.createDatabase("bench"));
    {
        sqldb::PgConnection setup(parameters);
        setup.exec(tsql::postgresRuntimeSql());
        setup.exec("CREATE TABLE bench_commits(id bigint PRIMARY KEY, name text)");
    }
    PGconn* plain = plainConnection(parameters);
    auto cn = std::make_shared<ado::Connection>();
    cn->setExecutor(tsql::Engine::shared());
    cn->open("Provider=PostgreSQL;Host=" + parameters.host + ";Port=" + parameters.port +
             ";Database=" + parameters.database + ";User ID=" + parameters.user + ";Password=" + parameters.password);

    double bestPlain = 1e9, bestText = 1e9, bestParameters = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        commitPlain(plain, commits, round * 3 * commits);
        bestPlain = std::min(bestPlain, secondsSince(start));
        start = Clock::now();
        commitAdoText(*cn, commits, (round * 3 + 1) * commits);
        bestText = std::min(bestText, secondsSince(start));
        start = Clock::now();
        commitAdoParameters(*cn, commits, (round * 3 + 2) * commits);
        bestParameters = std::min(bestParameters, secondsSince(start));
    }
    std::printf(
        "single-row commits: libpq %.0f/s, ADO (values in the text) %.0f/s ratio %.2f, "
        "ADO (parameters) %.0f/s ratio %.2f\n",
        commits / bestPlain, commits / bestText, bestText / bestPlain, commits / bestParameters,
        bestParameters / bestPlain);
    cn->close();
    PQfinish(plain);
    return 0;
}
