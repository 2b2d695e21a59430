#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sqldb/DateTime.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// Size and shape of a generated demo shop. The same options and seed give the
// same rows.
struct DemoShopOptions {
    int branches = 2;                        // branch shops, two POS terminals and two cashiers each
    int items = 80;                          // items in the catalogue
    int saleRows = 3000;                     // POS sale rows, spread over the days
    int days = 28;                           // days of sales, ending on lastDay
    std::optional<sqldb::DateTime> lastDay;  // default: today
    std::uint32_t seed = 20240501;
    // Member cards (card types with every kind of rule, gift offers and
    // cards of every status join only when the balance scrambler is given).
    // Cards in use collect points on their tickets by their type's rule;
    // stored-value cards also pay with their balance.
    int memberCards = 3000;
    // The stored form of a balance (the member-card amount scrambler:
    // amount text in, the text of T_Pos_VipRecord.FResidualAmt out).
    std::function<std::string(std::string_view)> encryptBalance;

    // The shop that `retail-host init` makes: a few weeks of a small chain.
    static DemoShopOptions small();
    // A large chain for benchmarks: 1,000,000 POS sale rows, 100,000 member cards.
    static DemoShopOptions large();
};

struct DemoShopSummary {
    int branches = 0;
    int items = 0;
    int tickets = 0;
    std::int64_t saleRows = 0;
    std::int64_t paymentRows = 0;
    std::int64_t daySumRows = 0;
    int memberCardTypes = 0;
    int giftOffers = 0;
    int memberCards = 0;
    int memberTickets = 0;
};

// Fills an account set made by createAccountSet with a retail chain: branch
// shops and warehouses, units, item categories and items with prices and
// barcodes, opening stock, POS terminals, cashiers, salesclerks, counters and
// counter fees, suppliers and customers, settlement methods, accounts, a shop
// group, POS sales with their payments and cashier day totals, and (with the
// balance scrambler) member card types with their rules, gifts for points,
// member cards of every status with their opening journals, card payments
// and branch totals. All rows
// are written in one transaction; on failure nothing is written and the
// error (sqldb::DbError) reaches the caller.
//
// The connection is a database file or a server's database (made by
// createAccountSet there); its texts run through the connection's executor,
// the T-SQL engine. The shop is the same on both for the same options.
DemoShopSummary generateDemoShop(sqldb::DbConnection& db, const DemoShopOptions& options = DemoShopOptions::small());

}  // namespace schema
