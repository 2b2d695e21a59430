#pragma once
// The items with their units, barcodes and prices as the export lists them,
// in three scopes: 0 the item and unit pairs without a price row (or whose
// row has no barcode), 1 those with one, 2 all. Deleted items never; items
// in id order, an item's units by ascending coefficient.
#include <cstdint>
#include <functional>
#include <string>

namespace ado {
class Recordset;
}
namespace workbook {
class Worksheet;
}

namespace QelBusinessExchange {

std::string itemPriceExportSql(int16_t scope);
// The bar of the k-th of n rows: 15 + 85 k / n, halves to even.
int32_t itemPriceExportPercent(long k, long n);
// Writes the recordset's rows from sheet row 2 on: six texts and two
// numbers (a Null price: an empty cell); `progress` gets each row's percent.
void writeItemPriceRows(workbook::Worksheet& sheet, ado::Recordset& rs, const std::function<void(int32_t)>& progress);

}  // namespace QelBusinessExchange
