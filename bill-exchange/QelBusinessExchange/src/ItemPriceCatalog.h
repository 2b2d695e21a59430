#pragma once
// The items and units that a price sheet is checked against, read afresh
// at every import (an item made while the window stays open is found).
// Numbers match as the user types them: blanks around and case do not
// count; where two items share a number, the first read wins.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ItemPriceRecords.h"

namespace QelBusinessExchange {

class ItemPriceCatalog {
public:
    // Reads both tables through GetRecordset (a failed query shows its own
    // message). False when a query failed or a table is empty.
    bool load(const std::string& props = {});
    // For tests and callers that have the rows already.
    void addItem(ItemEntry item);
    void addUnit(UnitEntry unit);

    const ItemEntry* findItem(const std::string& number) const;
    const UnitEntry* findUnit(int32_t groupId, const std::string& number) const;
    std::size_t itemCount() const { return items_.size(); }
    std::size_t unitCount() const { return units_.size(); }

    // The key a number is matched by: trimmed, upper case.
    static std::string key(std::string_view number);
    // Whether two numbers have the same key, without making either.
    static bool sameKey(std::string_view a, std::string_view b);

private:
    std::vector<ItemEntry> items_;
    std::vector<UnitEntry> units_;
    std::unordered_map<std::string, std::size_t> itemByNumber_;
    std::map<std::pair<int32_t, std::string>, std::size_t> unitByGroupAndNumber_;
};

}  // namespace QelBusinessExchange
