#pragma once
// What the member demo rows refer to in the demo shop.
#include <string>
#include <vector>

#include "sqldb/DateTime.h"

namespace sqldb {
class Database;
}

namespace QelMCardManage::demo {

struct DemoShopContext {
    struct Branch {
        int stockId;
        std::string number;
    };
    std::vector<Branch> branches;   // warehouses with two-character numbers
    std::vector<int> categories;    // item categories (class 4, not detail rows)
    std::vector<int> items;         // inventory items
    std::vector<int> salesclerks;   // employees
    int userId = 16394;             // the administrator
    sqldb::DateTime today;

    static DemoShopContext read(sqldb::Database& db);
};

}  // namespace QelMCardManage::demo
