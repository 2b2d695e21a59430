#pragma once
// The host's item price and barcode screen: the item is found by its number
// (or searched by part of its number, name or barcode), the console's item
// form ("QelRetailItem.Application") edits its units' barcodes and prices,
// and when the user accepts, the host saves the rows into t_ItemPrice (the
// form itself writes nothing).
//
// The save is one transaction and refuses to write over rows that someone
// else changed since the form read them (RowsChanged). A save that fails
// otherwise (the database locked by another user, say) is shown to the
// user, and the form comes back with the rows as the user left them, so
// that OK tries again. A save waits for another user's write at most
// "LockWaitSeconds", as every command does (ado/Connection.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormRun.h"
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

// A saved price row of an item, as the save compares it.
struct PriceRow {
    int32_t unitId = 0;
    std::string barCode;
    double salePrice = 0;
    double vipPrice = 0;
    bool operator==(const PriceRow&) const = default;
};

// The rows were changed by someone else since they were read.
class RowsChanged : public std::runtime_error {
public:
    RowsChanged();
};

class ItemPrices {
public:
    static constexpr const char* FormProgId = "QelRetailItem.Application";
    static constexpr size_t SearchLimit = 20;

    // The item of a number in t_ICItem, or nothing.
    static std::optional<ItemFacts> findItem(ado::Connection& accountSet, const std::string& number);
    // Items whose number, name or one of whose barcodes holds the text, by
    // number; at most `limit`.
    static std::vector<ItemFacts> searchItems(ado::Connection& accountSet, const std::string& text,
                                              size_t limit = SearchLimit + 1);
    // The item's saved rows, by unit.
    static std::vector<PriceRow> savedRows(ado::Connection& accountSet, int32_t itemId);

    // Writes the form's rows in one transaction: units no longer listed lose
    // their row, listed ones are updated or added (other columns of a row
    // stay as they were). RowsChanged, writing nothing, when the item's
    // saved rows are no longer `loaded`.
    static void save(const std::shared_ptr<ado::Connection>& accountSet, int32_t itemId,
                     const std::vector<PriceRow>& loaded, const automation::ObjectPtr& rows);

    // The form for a person: `request` is an item number or part of a
    // number, name or barcode; several matches are offered to choose from,
    // once the user's right to the prices is checked.
    static FormRun::Ran runInTerminal(const std::string& request, Prompter& prompter);
    // The form under a script of ui commands: 0, 1 when the script failed,
    // 2 when there is no such item.
    static int runWithScript(const std::string& itemNumber, const std::string& script, std::ostream& out);

private:
    // Shows the form for the item and saves what the user accepted.
    static void edit(const ItemFacts& item, std::ostream& out);
};

}  // namespace retailhost
