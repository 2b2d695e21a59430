#pragma once
// The prices of an import on their way into t_ItemPrice: gathered in a work
// table of a connection of their own, many rows to a statement, then set
// with one statement over all of them in one write transaction.
//
// The work table is temporary and filled before the write transaction
// begins (filling it locks none of the shop's tables: on SQLite a temporary
// table is written without the main file's write lock, and each filling
// statement runs in a unit that does not take it), so the shop's tables are
// locked only while the prices are set. Every check of the write is made
// then, as the rows are set (the item and unit, the columns' fitting).
//
//     ItemPriceWorkTable table(props);
//     table.gather(rows);          // as often as rows come
//     table.setAll();              // raises; nothing set then
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ItemPriceRecords.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelBusinessExchange {

class ItemPriceWorkTable {
public:
    // Opens the connection (props empty: the login's) and makes the work table.
    explicit ItemPriceWorkTable(const std::string& props);
    ~ItemPriceWorkTable();
    ItemPriceWorkTable(const ItemPriceWorkTable&) = delete;
    ItemPriceWorkTable& operator=(const ItemPriceWorkTable&) = delete;

    void gather(std::span<const ItemPriceEntry> rows);
    // Forgets the rows gathered so far.
    void clear();
    // Sets the prices of every row gathered in one transaction: the row of
    // an item and unit is changed in place where there is one (the columns
    // the sheet does not carry keep their values) and made where there is none.
    void setAll();

private:
    std::shared_ptr<ado::Connection> connection_;
    std::string fullBatch_;
    std::vector<sqldb::Value> params_;
};

}  // namespace QelBusinessExchange
