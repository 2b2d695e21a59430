#pragma once

#include <cstdint>

#include "DemoCatalog.h"
#include "DemoMembers.h"
#include "DemoRandom.h"
#include "schema/DemoShop.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// POS tickets of the demo shop: sale rows, the ticket's payments and the
// cashiers' day totals per payment type.
class DemoSales {
public:
    // members: the member cards that tickets may carry, or nullptr.
    DemoSales(sqldb::DbConnection& db, const DemoShopOptions& options, const DemoCatalog& catalog, DemoRandom& random,
              DemoMembers* members);

    void write();

    int tickets() const { return tickets_; }
    std::int64_t saleRows() const { return saleRows_; }
    std::int64_t paymentRows() const { return paymentRows_; }
    std::int64_t daySumRows() const { return daySumRows_; }

private:
    sqldb::DbConnection& db_;
    const DemoShopOptions& options_;
    const DemoCatalog& catalog_;
    DemoRandom& random_;
    DemoMembers* members_;
    int tickets_ = 0;
    std::int64_t saleRows_ = 0;
    std::int64_t paymentRows_ = 0;
    std::int64_t daySumRows_ = 0;
};

}  // namespace schema
