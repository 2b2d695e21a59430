#pragma once

#include <string>
#include <vector>

#include "DemoRandom.h"
#include "schema/DemoShop.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// Master data of the demo shop, written to the account set and kept for the
// sales generator.
class DemoCatalog {
public:
    struct Branch {
        int stockId;                         // t_Stock row of the shop; its sales and stock are booked on it
        int warehouseId;                     // t_Stock row of the shop's warehouse (under the shop)
        std::string number;                  // two characters
        std::vector<std::string> terminals;  // PosID
        std::vector<std::string> cashiers;   // FCashierNo
        std::vector<std::string> counters;   // FNumber of the counters
    };
    struct Item {
        int itemId;
        int unitId;
        double price;  // retail price
        double costPrice;
        bool weighed;  // sold by the kilogram
        std::string barcode;
    };

    DemoCatalog(sqldb::DbConnection& db, const DemoShopOptions& options, DemoRandom& random);

    void write();

    const std::vector<Branch>& branches() const { return branches_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<std::string>& salesclerks() const { return salesclerks_; }
    // Employees (t_Emp ids), who sell member cards among other things.
    const std::vector<int>& employees() const { return employees_; }
    // Item categories (t_Item ids 1 to this number).
    int categoryCount() const;

private:
    void writeUnits();
    void writePartners();
    void writeAccountsAndSettlements();
    void writeBranches();
    void writeItems();
    void writeRetailBaseData();
    void writeOpeningStock();

    sqldb::DbConnection& db_;
    const DemoShopOptions& options_;
    DemoRandom& random_;
    std::vector<Branch> branches_;
    std::vector<Item> items_;
    std::vector<std::string> salesclerks_;
    std::vector<int> employees_;
};

}  // namespace schema
