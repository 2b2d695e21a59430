#include "ItemPriceWorkTable.h"

#include <algorithm>
#include <cstdint>

#include "ado/Connection.h"
#include "host/AccountSet.h"
#include "host/BulkWrites.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"

namespace QelBusinessExchange {

namespace {

constexpr std::size_t kWorkRowsPerStatement = 100;

// The engine runs a few hundred statements for the whole import instead of
// two statements and a condition for every row, and each row is looked up
// once. The work table's columns are those of t_ItemPrice, so that the
// barcode and the prices are fitted to them as they are gathered.
constexpr const char* kMakeItemPriceWorkTable =
    "If Object_ID('tempdb..#ItemPrices') Is Not Null Drop Table #ItemPrices\r\n"
    "Create Table #ItemPrices(FItemID int Not Null,FUnitID int Not Null,FBarcode varchar(80) Null,"
    "FSalePrice decimal(28,10) Null,FVipPrice decimal(28,10) Null,Primary Key(FItemID,FUnitID))";

constexpr const char* kSetItemPricesFromWorkTable =
    "Set NoCount On\r\n"
    "Merge Into t_ItemPrice As P Using #ItemPrices As N On P.FItemID=N.FItemID And P.FUnitID=N.FUnitID\r\n"
    "When Matched Then Update Set FBarcode=N.FBarcode,FSalePrice=N.FSalePrice,FVipPrice=N.FVipPrice\r\n"
    "When Not Matched Then Insert (FItemID,FBarcode,FUnitID,FSalePrice,FVipPrice)\r\n"
    "Values (N.FItemID,N.FBarcode,N.FUnitID,N.FSalePrice,N.FVipPrice);";

// The statement gathering `rows` rows; the values are its parameters, five
// a row, so the text is the same for every batch of that length and the
// engine reads and plans it once for the whole import.
std::string workTableGatherText(std::size_t rows) {
    std::string s = "Insert Into #ItemPrices(FItemID,FUnitID,FBarcode,FSalePrice,FVipPrice) Values";
    for (std::size_t i = 0; i < rows; ++i) s += i ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
    return s;
}

}  // namespace

ItemPriceWorkTable::ItemPriceWorkTable(const std::string& props)
    // The work table and the statement journals stay in memory.
    : connection_(host::openForBulkWrites(props.empty() ? GetPropsString() : props)),
      fullBatch_(workTableGatherText(kWorkRowsPerStatement)) {
    params_.reserve(kWorkRowsPerStatement * 5);
    host::runSql(*connection_, kMakeItemPriceWorkTable);
}

ItemPriceWorkTable::~ItemPriceWorkTable() {
    // A connection of the table's own takes its temporary tables with it as
    // it closes, which costs nothing; dropping the table row by row inside
    // the write transaction held the shop's lock for it. A connection shared
    // with a save under way (a unit of work's, or one kept open for the log)
    // lives on, so the table is dropped there.
    if (connection_.use_count() == 1) return;
    try {
        host::runSql(*connection_, "If Object_ID('tempdb..#ItemPrices') Is Not Null Drop Table #ItemPrices");
    } catch (...) {
        // A destructor lets nothing go on: the table stays till the connection closes, the next import drops it.
    }
}

void ItemPriceWorkTable::gather(std::span<const ItemPriceEntry> rows) {
    for (std::size_t first = 0; first < rows.size(); first += kWorkRowsPerStatement) {
        const std::size_t count = std::min(kWorkRowsPerStatement, rows.size() - first);
        params_.clear();
        for (const ItemPriceEntry& e : rows.subspan(first, count)) {
            params_.emplace_back(static_cast<std::int64_t>(e.FItemID));
            params_.emplace_back(static_cast<std::int64_t>(e.FUnitID));
            params_.emplace_back(e.Barcode);
            params_.emplace_back(e.SalePrice);
            params_.emplace_back(e.VipPrice);
        }
        host::runSql(*connection_, count == kWorkRowsPerStatement ? fullBatch_ : workTableGatherText(count), params_);
    }
}

void ItemPriceWorkTable::clear() { host::runSql(*connection_, "Delete From #ItemPrices"); }

void ItemPriceWorkTable::setAll() {
    host::WriteTransaction unit(connection_);
    host::runSql(*unit.connection(), kSetItemPricesFromWorkTable);
    unit.commit();
}

}  // namespace QelBusinessExchange
