#pragma once
// The demo shop's card types with their discount, points, points-into-stored-
// value and parameter rules, and the gifts offered for points.
#include <string>
#include <vector>

#include "DemoRows.h"
#include "DemoShopContext.h"

namespace QelMCardManage::demo {

struct DemoCardType {
    std::string id;
    bool collectsPoints;
    bool holdsStoredValue;
    int weight;  // share of the cards issued
};

// The card types written (in order).
const std::vector<DemoCardType>& demoCardTypes();

// Writes the types, their rules and the gift offers; returns the number of gift offers.
int writeCardTypes(sqldb::Database& db, const DemoShopContext& shop, DemoChoices& choices);

}  // namespace QelMCardManage::demo
