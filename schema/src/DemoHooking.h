#pragma once
// Bills of the demo shop to hook, dated in the current business period:
// purchase invoice HK-PI-001 (10 of the first item at 100) with the audited
// receipts HK-IN-001 (4) and HK-IN-002 (6) and the expense invoice
// HK-EX-001 (15, counted into cost) of supplier 201; sales invoice HK-SI-001
// (type 86, 5 of the second item) with the sales-out bill HK-OUT-001 of
// customer 102; HK-PI-002, dated in the next period, and HK-PI-003, which
// has voucher 记-1.
#include "sqldb/DbConnection.h"

namespace schema {

void writeDemoHookingBills(sqldb::DbConnection& db, int firstItem, int secondItem, int stockId);

}  // namespace schema
