// Creates an account set in a temporary file and fills it with the large demo
// shop (1,000,000 POS sale rows), printing how long each step takes.
//
// SchemaDemoBenchmark [sale rows]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "MemberCardCodec/AmountScrambler.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "testsupport/EngineSetup.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto options = schema::DemoShopOptions::large();
        if (argc > 1) options.saleRows = std::atoi(argv[1]);
        options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
        testsupport::TemporaryDirectory folder("retail-demo-benchmark");
        sqldb::Database db((folder.path() / "demo.db").string());
        testsupport::useTsqlEngine(db);

        auto start = std::chrono::steady_clock::now();
        schema::createAccountSet(db);
        std::printf("create account set: %.2f s\n", secondsSince(start));

        start = std::chrono::steady_clock::now();
        auto summary = schema::generateDemoShop(db, options);
        double seconds = secondsSince(start);
        std::printf(
            "demo shop: %d branches, %d items, %d tickets, %lld sale rows, %lld payments, %lld day totals, "
            "%d member cards used on %d tickets\n",
            summary.branches, summary.items, summary.tickets, static_cast<long long>(summary.saleRows),
            static_cast<long long>(summary.paymentRows), static_cast<long long>(summary.daySumRows),
            summary.memberCards, summary.memberTickets);
        std::printf("generate demo shop: %.2f s (%.0f sale rows/s)\n", seconds,
                    seconds > 0 ? summary.saleRows / seconds : 0.0);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo benchmark failed: %s\n", error.what());
        return 1;
    }
}
