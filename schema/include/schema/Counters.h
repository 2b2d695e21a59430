#pragma once

#include <string>
#include <string_view>

namespace sqldb {
class DbConnection;
}

namespace schema {

// Where a bill-number rule belongs (t_BillNoRule.FSource).
enum class BillNumberSource {
    TransactionType = 0,   // the bill-number service, keyed by transaction type (21, 29, 80 ...)
    InventoryBillKind = 1  // GetICBillNo, keyed by inventory bill kind (0 in-stock ... 11)
};

// Next internal id of a bill table, as ICMaxNum counts them: 1000 for a table
// without a count, else the last id plus one. The new count is stored at
// once. Throws sqldb::DbError for an empty table name.
int nextInternalId(sqldb::DbConnection& db, std::string_view tableName);

// Next bill number of a rule of t_BillNoRule: its prefix followed by its
// count plus one, zero-padded to the rule's length. The new count is stored
// at once. Throws sqldb::DbError when the rule does not exist.
std::string nextBillNumber(sqldb::DbConnection& db, BillNumberSource source, int billType);

}  // namespace schema
