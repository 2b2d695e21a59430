#pragma once
// Checks the rows of a price sheet one after the other against the items
// and units and against the rows already taken: the first failing check
// writes its reason into the row ("第5行，商品编号(第1列)[A01]不存在").
// A taken row holds the item, the unit, the barcode and both prices.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ItemPriceCatalog.h"
#include "ItemPriceRecords.h"

namespace workbook {
class Worksheet;
}

namespace QelBusinessExchange {

// Columns 1 to 8 of a sheet row as the cells show them: trimmed, line
// breaks removed.
SheetRow readItemPriceRow(const workbook::Worksheet& sheet, int row);

class ItemPriceChecker {
public:
    explicit ItemPriceChecker(const ItemPriceCatalog& catalog) : catalog_(catalog) {}

    // True and the row taken, or false with row.reason set.
    bool check(SheetRow& row, int sheetRow);
    const std::vector<ItemEntry>& accepted() const { return accepted_; }
    // The rows taken, handed over (the checker keeps none).
    std::vector<ItemEntry> takeAccepted() { return std::move(accepted_); }

private:
    bool refuse(SheetRow& row, int sheetRow, const char* field, int column, const std::string& ending);
    const ItemPriceCatalog& catalog_;
    std::vector<ItemEntry> accepted_;
    std::set<std::pair<int32_t, int32_t>> takenUnits_;         // item, unit
    std::set<std::pair<int32_t, std::string>> takenBarcodes_;  // item, barcode upper case
};

}  // namespace QelBusinessExchange
