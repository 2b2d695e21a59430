#pragma once
// The records of the item price workbook: an item (as read from the item
// table, what the checks match against), a unit of measure, an accepted sheet row (the item and unit it
// prices, its barcode and prices), and a sheet row as read with the reason
// it was rejected.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace QelBusinessExchange {

struct ItemEntry {
    int32_t FItemID = 0;
    std::string FNumber;
    int32_t FUnitGroupID = 0;
    int32_t FUnitID = 0;
};

// What an accepted row sets: only what the save writes, as a sheet of many
// thousand rows is held whole until it is saved.
struct ItemPriceEntry {
    int32_t FItemID = 0;
    int32_t FUnitID = 0;
    std::string Barcode;
    double SalePrice = 0;
    double VipPrice = 0;
};

struct UnitEntry {
    int32_t FGroupID = 0;
    int32_t FUnitID = 0;
    std::string FUnitNO;
    std::string FUnitName;
    double FRate = 0;
};

// Columns 1 to 8 of a sheet row as the cells show them (and the value of
// each that is a number, so that a row handed back keeps its numbers), and
// why the row was not taken (empty when it was).
struct SheetRow {
    std::array<std::string, 8> cells;
    std::array<std::optional<double>, 8> numbers;
    std::string reason;
    const std::string& col(int column) const { return cells.at(static_cast<std::size_t>(column - 1)); }
};

}  // namespace QelBusinessExchange
