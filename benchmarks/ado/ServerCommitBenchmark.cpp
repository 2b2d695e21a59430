// Single-row commits per second on a PostgreSQL server through ADO (the
// T-SQL engine on the server connection) against the same work in plain
// libpq (BEGIN, INSERT with parameters, COMMIT):
//  - ADO with the values written into the text, as the components write
//    their statements (each text is new to the engine);
//  - ADO with "?" parameters through Connection::run (one text, its plan
//    cached by the engine).
// The readings take turns, round after round, each round starting with the
// next of the three, and each tells its median round: a busy machine slows
// them alike, and none is always the one that runs after another. Each round
// opens both connections anew and warms them up untimed, so that where the
// system happens to place a connection's server process weighs on one round,
// not on every round of one side. Beside wall time each side counts
// processor time, its own and its server process's, which a busy machine
// stretches far less. The server is a throwaway cluster
// with fsync off, so commits measure the client, the protocol and the
// server's work per commit, not the disk.
//
//   adoServerCommitBenchmark [commits]
#include <libpq-fe.h>

#include <unistd.h>
#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ado/Connection.h"
#include "ado/Constants.h"
#include "benchsupport/PlainPostgres.h"
#include "benchsupport/Timing.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"
#include "tsql/PostgresRuntime.h"

namespace {

constexpr int kRounds = 15;
// ADO's commits against libpq's, wall time.
constexpr double kCommitAim = 1.15;

// Processor seconds a server process has used (user and system).
double processSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command name (which may hold blanks) in parentheses.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Side {
    bool counted = false;  // round trips and commands counted (ADO's side)
    std::vector<double> wall, cpu, clientCpu;
    std::uint64_t roundTrips = 0, commands = 0;
    // `connection`: whose round trips are counted, nullptr for libpq's side.
    void measure(int serverPid, const sqldb::PgConnection* connection, const std::function<void()>& work) {
        const double clientBefore = benchsupport::cpuSeconds(), serverBefore = processSeconds(serverPid);
        const std::uint64_t tripsBefore = connection ? connection->roundTrips() : 0;
        const std::uint64_t commandsBefore = connection ? connection->commandsSent() : 0;
        wall.push_back(benchsupport::seconds(work));
        const double client = benchsupport::cpuSeconds() - clientBefore;
        clientCpu.push_back(client);
        cpu.push_back(client + processSeconds(serverPid) - serverBefore);
        if (connection) roundTrips += connection->roundTrips() - tripsBefore;
        if (connection) commands += connection->commandsSent() - commandsBefore;
    }
};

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
    Side plainSide, textSide, parameterSide;
    textSide.counted = parameterSide.counted = true;
    constexpr int kWarmUp = 100;  // commits of each kind before a round's readings
    int nextId = 0;
    auto ids = [&](int count) { return std::exchange(nextId, nextId + count); };
    for (int round = 0; round < kRounds; ++round) {
        PGconn* plain = benchsupport::plainConnection(parameters);
        ado::Connection cn;
        cn.setExecutor(tsql::Engine::shared());
        cn.open("Provider=PostgreSQL;Host=" + parameters.host + ";Port=" + parameters.port + ";Database=" +
                parameters.database + ";User ID=" + parameters.user + ";Password=" + parameters.password);
        const auto* pg = dynamic_cast<const sqldb::PgConnection*>(&cn.connection());
        // The server process of the ADO connection: the database's other client.
        const int plainPid = PQbackendPID(plain);
        PGresult* other =
            PQexec(plain,
                   "SELECT pid FROM pg_catalog.pg_stat_activity WHERE datname = pg_catalog.current_database() "
                   "AND pid <> pg_catalog.pg_backend_pid() AND backend_type = 'client backend'");
        const int adoPid = PQntuples(other) == 1 ? std::atoi(PQgetvalue(other, 0, 0)) : 0;
        PQclear(other);
        benchsupport::commitPlain(plain, kWarmUp, ids(kWarmUp));
        commitAdoText(cn, kWarmUp, ids(kWarmUp));
        commitAdoParameters(cn, kWarmUp, ids(kWarmUp));
        for (int turn = 0; turn < 3; ++turn) {
            const int base = ids(commits);
            switch ((round + turn) % 3) {
                case 0:
                    plainSide.measure(plainPid, nullptr, [&] { benchsupport::commitPlain(plain, commits, base); });
                    break;
                case 1: textSide.measure(adoPid, pg, [&] { commitAdoText(cn, commits, base); }); break;
                default: parameterSide.measure(adoPid, pg, [&] { commitAdoParameters(cn, commits, base); }); break;
            }
        }
        cn.close();
        PQfinish(plain);
    }
    auto ratios = [&](const char* name, const Side& side) {
        const double wall = benchsupport::median(side.wall), cpu = benchsupport::median(side.cpu);
        // libpq's side: BEGIN, the prepared INSERT, COMMIT.
        const double perCommit = kRounds * commits;
        const double trips = side.counted ? static_cast<double>(side.roundTrips) / perCommit : 3.0;
        const double commands = side.counted ? static_cast<double>(side.commands) / perCommit : 3.0;
        std::printf(
            "  %-26s %6.0f/s  wall ratio %.2f  %5.1f us processor per commit (%.1f of it the client's), ratio "
            "%.2f  %.2f round trips and %.2f commands per commit%s\n",
            name, commits / wall, wall / benchsupport::median(plainSide.wall), cpu * 1e6 / commits,
            benchsupport::median(side.clientCpu) * 1e6 / commits, cpu / benchsupport::median(plainSide.cpu), trips,
            commands,
            !side.counted                                              ? ""
            : wall / benchsupport::median(plainSide.wall) < kCommitAim ? "  (aim: met)"
                                                                       : "  (aim: missed)");
    };
    std::printf("single-row commits on a PostgreSQL server, median of %d rounds of %d (aim: wall ratios < %.2f):\n",
                kRounds, commits, kCommitAim);
    ratios("libpq", plainSide);
    ratios("ADO (values in the text)", textSide);
    ratios("ADO (parameters)", parameterSide);
    return 0;
}
