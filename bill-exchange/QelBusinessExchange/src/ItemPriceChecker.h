#pragma once
// Checks the rows of a price sheet one after the other against the items
// and units and against the rows already taken: the first failing check
// writes its reason into the row ("第5行，商品编号(第1列)[A01]不存在").
// A taken row holds the item and unit ids, the barcode and both prices.
#include <cstdint>
#include <string>
#include <unordered_set>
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

    // Room for `rows` rows, so that a large sheet is taken without regrowing.
    void reserve(std::size_t rows);
    // True and the row taken, or false with row.reason set.
    bool check(SheetRow& row, int sheetRow);
    const std::vector<ItemPriceEntry>& accepted() const { return accepted_; }
    // The rows taken, handed over (the checker keeps none).
    std::vector<ItemPriceEntry> takeAccepted() { return std::move(accepted_); }

private:
    bool refuse(SheetRow& row, int sheetRow, const char* field, int column, const std::string& ending);
    struct TakenBarcodeHash {
        std::size_t operator()(const std::pair<int32_t, std::string>& b) const {
            return std::hash<std::string>()(b.second) ^ (static_cast<std::size_t>(b.first) * 0x9E3779B97F4A7C15u);
        }
    };
    static std::uint64_t unitKey(int32_t item, int32_t unit) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(item)) << 32 | static_cast<std::uint32_t>(unit);
    }
    const ItemPriceCatalog& catalog_;
    std::vector<ItemPriceEntry> accepted_;
    std::unordered_set<std::uint64_t> takenUnits_;                                         // item, unit
    std::unordered_set<std::pair<int32_t, std::string>, TakenBarcodeHash> takenBarcodes_;  // item, barcode upper case
};

}  // namespace QelBusinessExchange
