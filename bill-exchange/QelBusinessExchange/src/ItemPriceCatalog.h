#pragma once
// The items and units that a price sheet is checked against, read afresh
// at every import (an item made while the window stays open is found).
// Numbers match as the user types them: blanks around and case do not
// count; where two items share a number, the first read wins.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "HashedPlaces.h"
#include "ItemPriceRecords.h"
#include "host/TextColumns.h"

namespace QelBusinessExchange {

class ItemPriceCatalog {
public:
    // Reads both tables through GetRecordset (a failed query shows its own
    // message). False when a query failed or a table is empty.
    bool load(const std::string& props = {});
    // For tests and callers that have the rows already.
    void addItem(ItemEntry item);
    // Room for `items` items, so that a large catalogue is read without regrowing.
    void reserveItems(std::size_t items);
    void addUnit(UnitEntry unit);

    const ItemEntry* findItem(const std::string& number) const;
    const UnitEntry* findUnit(int32_t groupId, const std::string& number) const;
    std::size_t itemCount() const { return items_.size(); }
    // What the barcode's column holds: read with the tables, varchar(80) until then.
    const host::TextColumnLimit& barcodeLimit() const { return barcodeLimit_; }
    void setBarcodeLimit(host::TextColumnLimit limit) { barcodeLimit_ = limit; }
    std::size_t unitCount() const { return units_.size(); }

    // The key a number is matched by: trimmed, upper case.
    static std::string key(std::string_view number);
    // Whether two numbers have the same key, without making either.
    static bool sameKey(std::string_view a, std::string_view b);

private:
    // The hash of a number's key, made without making the key for plain ASCII.
    static std::uint32_t keyHash(std::string_view number);

    std::vector<ItemEntry> items_;
    std::vector<UnitEntry> units_;
    // Items by the key of their number (a sheet looks up every row's item
    // here; a node map cost a cache miss or two a row and an allocation an item).
    HashedPlaces itemByNumber_;
    std::map<std::pair<int32_t, std::string>, std::size_t> unitByGroupAndNumber_;
    host::TextColumnLimit barcodeLimit_{80, true};
};

}  // namespace QelBusinessExchange
