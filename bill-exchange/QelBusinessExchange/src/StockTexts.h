#pragma once
// The stock part of a bill's batch: T-SQL that changes ICInventory for one
// bill (by its internal id) and gives its entries the batches they were
// taken from. Each text reads the bill and its entries from the database, so
// it goes after the statements that insert them, in the same batch.
//
// Deductions take stock from the batch that expires first (then the earlier
// production date, batch number and stock place), all entries of the bill
// in one pass over running sums; a bill with a negative entry goes entry by
// entry instead, since such an entry gives stock back. Batch and
// shelf-life items split each entry into one entry per batch taken; plain
// items are deducted per warehouse, item and auxiliary property, once,
// without splitting their entries. With refuseShortage the batch raises an
// error naming the warehouse and item when the positive stock does not cover
// the bill, so no stock row ends below 0; otherwise a shortage falls on the
// row that expires last (or, for a plain item without any row, on a new
// negative row). Entries of quantity 0 take no stock. The entries come
// numbered 1 to n in the order they were written; the entries of a split
// one follow the others, and all end numbered in the order of their ids.
#include <cstdint>
#include <string>

namespace QelBusinessExchange {

// A work table of the batch texts (#name with its column list), made the
// first time a connection needs it and emptied (identity restarted) before
// each use (a text leaves its rows; the next one empties them): a table made and dropped per bill would change the schema at
// every bill and make the engine plan every statement of the connection
// afresh.
// indexed, when given, is a column list the table is indexed on when made.
std::string KeptWorkTableSql(const std::string& name, const std::string& columns, const std::string& indexed = {});

// Other stock-issue bills (gift redemptions): every entry split by batch;
// a shortage is always refused.
std::string BuildOtherOutStockSql(int32_t interId);
// Sales-out bills of the POS run.
std::string BuildSaleStockSql(int32_t interId, bool refuseShortage);
// Return bills (red sales-out bills): each entry's quantity goes back onto
// the row that expires last, or onto a new row.
std::string BuildReturnStockSql(int32_t interId);
// The same with the bill's internal id as an expression of the batch (a
// variable set from a parameter), so that every bill's batch is one text.
// orderedEntries, when given, is an expression of the batch: the bill's
// entries are numbered 1 to n, but only that many first ones in the order
// they were written; the rest are those expected to be split by batch.
// billRows, when given, names the work table the entries were just written
// from, one entry a row (FStockID, FItemID, FAuxPropID, FSaleQty): what the
// bill needs of each stock is summed from it.
// tablesMade: the connection was given the work tables beforehand
// (SaleStockWorkTablesSql), so the text only empties them, without asking
// for each whether it is there yet.
std::string BuildSaleStockSql(const std::string& interId, bool refuseShortage, const std::string& orderedEntries,
                              const std::string& billRows, bool tablesMade = false);
// Makes the work tables of the sales-out text where the connection has not
// got them.
std::string SaleStockWorkTablesSql();
std::string BuildReturnStockSql(const std::string& interId);

}  // namespace QelBusinessExchange
