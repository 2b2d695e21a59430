#pragma once
// The host's item price and barcode screen: the item is found by its number,
// the console's item form ("QelRetailItem.Application") edits its units'
// barcodes and prices, and when the user accepts, the host saves the rows
// into t_ItemPrice (the form itself writes nothing).
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "Prompter.h"
#include "automation/Object.h"

namespace ado {
class Connection;
}

namespace retailhost {

struct ItemFacts {
    int32_t id = 0;
    std::string number;
    std::string name;
    std::string model;
    int32_t unitGroupId = 0;
};

class ItemPrices {
public:
    static constexpr const char* FormProgId = "QelRetailItem.Application";

    // The item of a number in t_ICItem, or nothing.
    static std::optional<ItemFacts> findItem(ado::Connection& accountSet, const std::string& number);
    // Writes the form's rows: units no longer listed lose their row, listed
    // ones are updated or added (other columns of a row stay as they were).
    static void save(ado::Connection& accountSet, int32_t itemId, const automation::ObjectPtr& rows);

    // The form in the terminal; false when the input ended while it ran.
    static bool runInTerminal(const std::string& itemNumber, Prompter& prompter);
    // The form under a script of ui commands: 0, 1 when the script failed,
    // 2 when there is no such item.
    static int runWithScript(const std::string& itemNumber, const std::string& script, std::ostream& out);

private:
    // Shows the form for the item and saves what the user accepted;
    // false when there is no such item (said on `out`).
    static bool edit(const std::string& itemNumber, std::ostream& out);
};

}  // namespace retailhost
