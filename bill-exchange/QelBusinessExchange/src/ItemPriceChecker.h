#pragma once
// Checks the rows of a price sheet one after the other against the items
// and units, against the rows already taken and against what the columns
// and the item's price grid hold: the first failing check writes its reason,
// in the user's language, into the row ("第5行，商品编号(第1列)[A01]不存在").
// A taken row holds the item and unit ids, the barcode and both prices.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HashedPlaces.h"
#include "ItemPriceCatalog.h"
#include "ItemPriceRecords.h"

namespace workbook {
class RowCells;
class Worksheet;
}

namespace QelBusinessExchange {

// Columns 1 to 8 of a sheet row as the cells show them: blanks, tabs and
// line breaks trimmed from both ends, line breaks inside removed.
SheetRow readItemPriceRow(const workbook::RowCells& cells);
SheetRow readItemPriceRow(const workbook::Worksheet& sheet, int row);

// The most a price may be: what the item's price grid shows ("99999999.9999",
// with four decimals at most).
inline constexpr double kMostItemPrice = 99999999.9999;

class ItemPriceChecker {
public:
    explicit ItemPriceChecker(const ItemPriceCatalog& catalog) : catalog_(catalog) {}

    // Room for `rows` rows, so that a large sheet is taken without regrowing.
    void reserve(std::size_t rows);
    // True and the row taken, or false with row.reason set.
    bool check(SheetRow& row, int sheetRow);
    const std::vector<ItemPriceEntry>& accepted() const { return accepted_; }
    // The rows taken, handed over (the checker keeps none).
    std::vector<ItemPriceEntry> takeAccepted() { return std::move(accepted_); }

private:
    bool refuse(SheetRow& row, int sheetRow, int column, const char* reason, const std::string& first = {},
                const std::string& second = {});
    static constexpr std::uint32_t kNone = HashedPlaces::kNone;

    const ItemPriceCatalog& catalog_;
    std::vector<ItemPriceEntry> accepted_;
    // The rows taken of an item are few (one a unit), so they are chained
    // from the item's last row back to its first instead of being kept in
    // sets of their own: previousOfItem_[i] is the row taken before row i
    // of the same item, and lastTaken_ holds each item's last row (items
    // with an id above 0 only).
    std::vector<std::uint32_t> previousOfItem_;
    HashedPlaces lastTaken_;
};

}  // namespace QelBusinessExchange
