// Creates an account set and fills it with the large demo shop (1,000,000
// POS sale rows), once in a temporary file and once in a database of a
// throwaway PostgreSQL server, printing how long each step takes (wall and
// processor seconds: the server's own work shows only in the wall time).
//
// SchemaDemoBenchmark [sale rows] [file|server]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/PostgresFunctions.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "testsupport/EngineSetup.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TemporaryDirectory.h"
#include "tsql/Engine.h"

namespace {

// A stopwatch that starts when it is constructed and is never reset, so each step to be measured
// needs its own. Reading it does not stop it.
struct Clock {
    // The steady clock does not jump when the system time is adjusted during a long run.
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t processor = std::clock();
    // Processor ticks are divided by CLOCKS_PER_SEC: at 1,000,000 per second, 2,500,000 ticks
    // print as 2.50 s.
    std::string since() const {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f s wall, %.2f s processor",
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                      static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC);
        return text;
    }
    double wallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
};

// Works on any backend through the common connection type. The tables must exist before the shop
// is generated, so the account set is created first, and each step has its own clock.
void fill(const char* where, sqldb::DbConnection& db, const schema::DemoShopOptions& options) {
    Clock start;
    schema::createAccountSet(db);
    // PostgreSQL alone is given these functions, and their installation counts towards the
    // creation time. Comparing as string_view compares the characters, not pointers.
    if (std::string_view(db.backendName()) == "postgresql") db.exec(MemberCardCodec::postgresFunctionsSql());
    std::printf("%s: create account set: %s\n", where, start.since().c_str());
    // Shows the first figure before the long fill starts, even when the output goes to a pipe.
    std::fflush(stdout);

    Clock fillStart;
    auto summary = schema::generateDemoShop(db, options);
    // Read before printing, so that output does not count in the rate: 1,000,000 rows in 20 s give
    // 50,000 rows/s.
    const double seconds = fillStart.wallSeconds();
    std::printf(
        "%s: demo shop: %d branches, %d items, %d tickets, %lld sale rows, %lld payments, %lld day totals, "
        "%d member cards used on %d tickets\n",
        where, summary.branches, summary.items, summary.tickets, static_cast<long long>(summary.saleRows),
        static_cast<long long>(summary.paymentRows), static_cast<long long>(summary.daySumRows), summary.memberCards,
        summary.memberTickets);
    std::printf("%s: generate demo shop: %s (%.0f sale rows/s)\n", where, fillStart.since().c_str(),
                seconds > 0 ? summary.saleRows / seconds : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto options = schema::DemoShopOptions::large();
        if (argc > 1) options.saleRows = std::atoi(argv[1]);
        // Left empty, both targets run. Being the second argument, it can only be given after a
        // row count.
        const std::string only = argc > 2 ? argv[2] : "";
        options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
        if (only.empty() || only == "file") {
            // The folder is declared before the database, so the database is closed before the
            // folder is removed.
            testsupport::TemporaryDirectory folder("retail-demo-benchmark");
            sqldb::Database db((folder.path() / "demo.db").string());
            testsupport::useTsqlEngine(db);
            fill("file", db, options);
        }
        if (only.empty() || only == "server") {
            // Set before the server connection is made, whereas the file database above is given
            // its engine directly.
            tsql::installAsDefaultExecutor();
            auto& cluster = testsupport::PgCluster::shared();
            sqldb::PgConnection db(cluster.parameters(cluster.createDatabase("demo")));
            fill("server", db, options);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo benchmark failed: %s\n", error.what());
        return 1;
    }
}
