#include "schema/DemoShop.h"

#include <algorithm>

#include "DemoCatalog.h"
#include "DemoRandom.h"
#include "DemoSales.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

namespace schema {

DemoShopOptions DemoShopOptions::small() { return DemoShopOptions{}; }

DemoShopOptions DemoShopOptions::large() {
    DemoShopOptions options;
    options.branches = 6;
    options.items = 2000;
    options.saleRows = 1000000;
    options.days = 90;
    return options;
}

DemoShopSummary generateDemoShop(sqldb::Database& db, const DemoShopOptions& options) {
    if (options.branches < 1 || options.branches > 49 || options.items < 1 || options.saleRows < 0 ||
        options.days < 1) {
        throw sqldb::DbError(sqldb::ErrorCode::Other,
                             "demo shop: 1 to 49 branches, at least one item and one day, no negative row count");
    }
    DemoRandom random(options.seed);
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    DemoCatalog catalog(db, options, random);
    catalog.write();
    DemoSales sales(db, options, catalog, random);
    sales.write();
    unit.commit();

    DemoShopSummary summary;
    summary.branches = static_cast<int>(catalog.branches().size());
    summary.items = static_cast<int>(catalog.items().size());
    summary.tickets = sales.tickets();
    summary.saleRows = sales.saleRows();
    summary.paymentRows = sales.paymentRows();
    summary.daySumRows = sales.daySumRows();
    return summary;
}

}  // namespace schema
