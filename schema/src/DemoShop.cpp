/*
 * Fills a database with the demo shop in one unit of work and returns the counts of what was
 * written. generateDemoShop runs the steps in the order they depend on each other: the catalogue
 * first, then the member cards, the sales that use both, the cards' closing state, and last the
 * bills and the toolbar. One DemoRandom, seeded from the options, is shared by the catalogue,
 * cards and sales, so the order of these steps also decides the rows they produce.
 */
#include "schema/DemoShop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DemoCardDesk.h"
#include "DemoCatalog.h"
#include "DemoHooking.h"
#include "DemoMembers.h"
#include "DemoRandom.h"
#include "DemoSales.h"
#include "DemoToolbar.h"
#include "DemoTransfers.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

namespace schema {

DemoShopOptions DemoShopOptions::small() { return DemoShopOptions{}; }

DemoShopOptions DemoShopOptions::large() {
    // Starts from the defaults, so options not set here match small().
    DemoShopOptions options;
    options.branches = 6;
    options.items = 2000;
    options.saleRows = 1000000;
    options.days = 90;
    options.memberCards = 100000;
    return options;
}

DemoShopSummary generateDemoShop(sqldb::DbConnection& db, const DemoShopOptions& options) {
    // Checked before anything is written. Zero sale rows or zero cards are allowed: the shop then
    // has no tickets or no member cards.
    if (options.branches < 1 || options.branches > 49 || options.items < 1 || options.saleRows < 0 ||
        options.days < 1 || options.memberCards < 0 || options.memberCards > 999999) {
        throw sqldb::DbError(sqldb::ErrorCode::Other,
                             "demo shop: 1 to 49 branches, at least one item and one day, no negative row count, "
                             "at most 999,999 member cards");
    }
    DemoRandom random(options.seed);
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    DemoCatalog catalog(db, options, random);
    catalog.write();
    std::optional<DemoMembers> members;
    // Without encryptBalance set there are no cards at all, and the tickets are written without
    // them.
    if (options.encryptBalance && options.memberCards > 0) {
        sqldb::DateTime last = options.lastDay.value_or(sqldb::now());
        const auto lastDay = sqldb::dayNumber(last.year, last.month, last.day);
        // The first sales day has to match the one DemoSales::write computes: with 30 days, 29
        // days before the last.
        members.emplace(db, options, random, sqldb::formatDateTime(sqldb::fromDayNumber(lastDay - options.days + 1)),
                        sqldb::formatDateTime(sqldb::fromDayNumber(lastDay)));
        std::vector<int> categories;
        for (int id = 1; id <= catalog.categoryCount(); ++id) categories.push_back(id);
        std::vector<int> items;
        for (const auto& item : catalog.items()) items.push_back(item.itemId);
        std::vector<std::pair<int, std::string>> branches;
        for (const auto& branch : catalog.branches()) branches.emplace_back(branch.stockId, branch.number);
        members->writeTypes(categories, items, branches);
        members->issueCards(branches, catalog.employees());
    }
    // Gets a pointer into members, which must therefore stay in place until the sales are written.
    DemoSales sales(db, options, catalog, random, members ? &*members : nullptr);
    sales.write();
    if (members) {
        // Changes balances and points, so it has to run before writeCards stores them.
        members->redeemAndTopUp();
        members->writeCards();
        sqldb::DateTime last = options.lastDay.value_or(sqldb::now());
        writeDemoCardDesk(db, sqldb::dayNumber(last.year, last.month, last.day));
    }
    if (catalog.items().size() >= 2 && !catalog.branches().empty())
        writeDemoHookingBills(db, catalog.items()[0].itemId, catalog.items()[1].itemId,
                              catalog.branches().front().stockId);
    {
        std::vector<int> warehouses;
        // Branch order matters, as transfers go from one entry to the next.
        for (const auto& branch : catalog.branches()) warehouses.push_back(branch.warehouseId);
        std::vector<DemoTransferItem> items;
        for (const auto& item : catalog.items()) items.push_back({item.itemId, item.unitId, item.costPrice});
        sqldb::DateTime last = options.lastDay.value_or(sqldb::now());
        writeDemoTransfers(db, warehouses, items, sqldb::dayNumber(last.year, last.month, last.day));
    }
    writeDemoToolbar(db);
    // Reached after all the steps have succeeded; an exception above skips it.
    unit.commit();

    DemoShopSummary summary;
    summary.branches = static_cast<int>(catalog.branches().size());
    summary.items = static_cast<int>(catalog.items().size());
    summary.tickets = sales.tickets();
    summary.saleRows = sales.saleRows();
    summary.paymentRows = sales.paymentRows();
    summary.daySumRows = sales.daySumRows();
    summary.memberCardTypes = members ? members->cardTypeCount() : 0;
    summary.giftOffers = members ? members->giftOffers() : 0;
    summary.memberCards = members ? members->cardCount() : 0;
    summary.memberTickets = members ? members->tickets() : 0;
    return summary;
}

}  // namespace schema
