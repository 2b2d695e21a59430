// The demo shop made in a database of a PostgreSQL server is the shop the
// same options make in a database file: the same counts and sums of the
// rows that matter (sales, payments, items, bills, cards and their balances
// read back through f_decrypt).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/DecryptFunction.h"
#include "MemberCardCodec/PostgresFunctions.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace {

// Called once for each shop, so both are generated from equal options. Amounts are encrypted by
// the function handed over here, and the card query later reads them back through f_decrypt.
schema::DemoShopOptions options() {
    auto o = schema::DemoShopOptions::small();
    // A fixed day keeps the shops independent of the date of the run, even if it passes midnight
    // between the two.
    o.lastDay = sqldb::DateTime{2024, 5, 31};
    o.saleRows = 1500;
    o.days = 10;
    o.memberCards = 1200;
    o.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    return o;
}

// Each column of the query's one row, sums to the cent.
std::string digest(sqldb::DbConnection& db, const std::string& query) {
    auto result = tsql::Engine::shared()->execute(db, query, {});
    const auto* rows = result.lastResultSet();
    // The queries are aggregates without GROUP BY, which return exactly one row even from an empty
    // table.
    if (!rows || rows->rowCount() != 1) return "no row";
    std::string out;
    // Counts are scaled like sums: a count of 3 and a sum of 12.5 give "300 1250". Rounding to
    // whole hundredths hides the small differences that adding floating-point numbers in another
    // order can leave.
    for (std::size_t c = 0; c < rows->columnCount(); ++c)
        out += (c ? " " : "") + std::to_string(std::llround(rows->at(0, c).toReal() * 100));
    return out;
}

TEST(ServerDemoShop, AgreesWithTheShopOfADatabaseFile) {
    tsql::installAsDefaultExecutor();
    // f_decrypt is supplied twice: here for queries the program runs itself, and below as SQL
    // functions created in the server database. Both must be in place before the card query.
    MemberCardCodec::registerDecryptFunction();
    auto file = testsupport::TestDatabase::accountSet();
    auto& cluster = testsupport::PgCluster::shared();
    sqldb::PgConnection server(cluster.parameters(cluster.createDatabase("demo")));
    schema::createAccountSet(server);
    server.exec(MemberCardCodec::postgresFunctionsSql());

    // The counts the generator returns are compared first, then the stored rows.
    const auto inFile = schema::generateDemoShop(file.db(), options());
    const auto onServer = schema::generateDemoShop(server, options());
    EXPECT_EQ(onServer.tickets, inFile.tickets);
    EXPECT_EQ(onServer.saleRows, inFile.saleRows);
    EXPECT_EQ(onServer.memberCards, inFile.memberCards);
    // Equal counts could both be far too small; of the 1200 cards asked for, more than 1000 must
    // have been made.
    EXPECT_GT(onServer.memberCards, 1000);

    // Sums stand beside many counts because equal numbers of rows can hold different data:
    // sum(FInterID), for one, shows bills numbered differently.
    const char* queries[] = {
        "select count(*), sum(FSaleMoney), sum(FSaleQty) from T_Pos_SaleList",
        "select count(*), sum(FPayAmount) from T_Pos_PayList",
        "select count(*), sum(FAmount) from T_Pos_CasherDaysum",
        "select count(*), sum(FSalePrice) from t_ItemPrice",
        "select count(*) from t_ICItem",
        "select count(*), sum(FInterID) from ICStockBill",
        "select count(*), sum(FQty) from ICStockBillEntry",
        "select count(*) from ICPurchase",
        "select count(*), sum(dbo.f_decrypt(FResidualAmt)), sum(FAccNum) from T_Pos_VipRecord",
        "select count(*), sum(FPlusAmt) from T_Pos_AddMoneyList",
        "select count(*), sum(FVipNum) from T_Pos_VipGiftList",
        "select count(*), sum(AMOUNT) from T_Pos_CardPaylist",
        "select count(*) from T_Pos_VipRecordEdit",
        "select count(*) from T_Pos_VipType",
        "select count(*) from t_HostToolbarButton",
    };
    // The query is the failure message, since the digests are bare numbers.
    for (const char* query : queries) EXPECT_EQ(digest(server, query), digest(file.db(), query)) << query;
}

}  // namespace
