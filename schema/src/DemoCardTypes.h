#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DemoRandom.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// One member card type of the demo shop with the rules the card-type editor
// would have stored for it.
struct DemoCardType {
    const char* id;
    const char* name;
    const char* saleWay;     // discount: "0" by item category, "1" by points, "2" by accumulated spend
    const char* priceType;   // the price the discount starts from
    bool collectsPoints;     // FAccFlag
    bool holdsStoredValue;   // FSavingFlag
    const char* accType;     // points basis: "0" remaining, "1" accumulated
    int limitCount;          // uses allowed (0: no limit)
    int pointWay;            // 0 by item category, 1 by amount spent
    double pointAmount;      // FVipAmt: this much spent ...
    double pointsPerAmount;  // FVipNum: ... earns this many points
    const char* tranValWay;  // points into stored value: "0" by rate, "1" by amount
    double discount;         // by-category discount in percent (100: none)
    int weight;              // share of the cards issued

    // The points a ticket of this total earns (whole points per bill).
    double pointsFor(double total) const;
};

// The card types, their discount, points, points-into-stored-value and
// parameter rules, and the gifts members may take for points.
class DemoCardTypes {
public:
    // Every kind of rule the card-type editor knows, on one type or another.
    static const std::vector<DemoCardType>& all();

    DemoCardTypes(sqldb::DbConnection& db, int userId, std::string created);

    // categories: the item categories (t_Item ids) the rules are given for.
    void write(const std::vector<int>& categories, DemoRandom& random);
    // A few items offered for points at every branch, to every card type
    // ("All") or to one; returns the number of offers written.
    int writeGifts(const std::vector<int>& items, const std::vector<std::pair<int, std::string>>& branches,
                   const std::string& from, const std::string& to, DemoRandom& random);

    // A type chosen by the types' weights.
    static const DemoCardType& pick(DemoRandom& random);

private:
    sqldb::DbConnection& db_;
    int userId_;
    std::string created_;
};

}  // namespace schema
