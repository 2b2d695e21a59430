#pragma once
// Transfers between the branch shops of the demo: warehouse-transfer bills
// (type 41) from one branch's warehouse to the next branch's, in the last
// days of the sales. Every other one is audited (the receiving shop has
// confirmed it); the last one, of the last day, is not yet.
#include <string>
#include <vector>

#include "sqldb/DateTime.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

struct DemoTransferItem {
    int itemId;
    int unitId;
    double costPrice;
};

// `warehouses`: the warehouse of each branch, in branch order; nothing is
// written for fewer than two branches or no item.
void writeDemoTransfers(sqldb::DbConnection& db, const std::vector<int>& warehouses,
                        const std::vector<DemoTransferItem>& items, std::int64_t lastDay);

}  // namespace schema
