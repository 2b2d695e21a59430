#pragma once
// Where each of the host's pickers takes its records from: a query of the
// account set that gives every record with the columns FItemID, FNumber
// and FName (and whatever else the record has), disabled records left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace host {

struct LookupSource {
    std::string title;                 // the picker's caption: what is picked
    std::string query;                 // "select FItemID, FNumber, FName, ... from ..."
    std::vector<sqldb::Value> params;  // values of the query's "?" marks
};

class LookupSources {
public:
    // Items of an item class: 1 customers, 2 departments, 3 employees, 4
    // items and item categories (FDetail 0), 5 warehouses, 8 suppliers,
    // 10 auxiliary properties, 46 branch shops, 47 POS terminals, 49
    // cashiers, 50 member cards, 51 card types, 120 currencies, 623 shop
    // groups; nothing for another class.
    static std::optional<LookupSource> itemClass(int32_t itemClassId);
    // Auxiliary data of a type (t_SubMessage; FID also as FNumber); type 34
    // is the settlement methods (t_Settle).
    static LookupSource subMessages(int32_t typeId);
    static LookupSource settlementTypes();
    static LookupSource units(int32_t unitGroupId);
    static LookupSource currencies();
    static LookupSource accounts();
};

}  // namespace host
