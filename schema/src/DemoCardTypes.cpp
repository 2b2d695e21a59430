/*
 * Holds the fixed table of member card types and turns it into the rows of the card-type tables.
 * The write method goes through that table and lets the fields of a type choose which rule rows it
 * gets: discounts by saleWay, point rules by pointWay, conversion steps by tranValWay. The same
 * table serves pick, which draws a type by weight, and pointsFor, which applies a type's point
 * rule to a total, so stored rules and computed points agree. Gifts are written separately and
 * refer to card types by id.
 */
#include "DemoCardTypes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "RowWriter.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

using sqldb::Value;

// Compares the characters; a plain == on two const char pointers would compare addresses.
bool same(const char* a, const char* b) { return std::string(a) == b; }

}  // namespace

// With 10 spent per point a total of 59.9 gives 5.99 and so 5 points. The small addend keeps a
// quotient that rounding left just under a whole number from losing a point. The check on
// pointAmount also guards the division, as a type without points may hold 0 there.
double DemoCardType::pointsFor(double total) const {
    if (!collectsPoints || pointAmount <= 0 || total <= 0) return 0;
    return std::floor(total / pointAmount * pointsPerAmount + 1e-9);
}

// The ids are used as literals elsewhere, such as 04 in writeGifts, so they must stay in step with
// this table.
const std::vector<DemoCardType>& DemoCardTypes::all() {
    // id, name, discount way, price type, points, stored value, points basis, use limit,
    // points way, spent, points, ladder way, discount, weight
    static const std::vector<DemoCardType> types = {
        {"01", "普通会员卡", "0", "1", true, false, "0", 0, 0, 1.0, 1.0, "1", 100.0, 25},
        {"02", "会员积分储值卡", "0", "1", true, true, "0", 0, 0, 1.0, 1.0, "0", 96.0, 35},
        {"03", "银卡", "1", "0", true, true, "0", 0, 1, 10.0, 1.0, "1", 100.0, 15},
        {"04", "金卡", "2", "0", true, true, "1", 0, 0, 1.0, 1.0, "1", 100.0, 10},
        {"05", "储值卡", "0", "1", false, true, "0", 0, 0, 0.0, 0.0, "0", 100.0, 12},
        {"06", "员工卡", "0", "7", true, false, "0", 200, 0, 1.0, 1.0, "0", 85.0, 3},
    };
    return types;
}

// Walks the types and takes each weight off the roll until it fits. The weights add up to 100, so
// a roll of 70 passes 01 (45 left) and 02 (10 left) and lands on 03, whose weight is 15.
const DemoCardType& DemoCardTypes::pick(DemoRandom& random) {
    const auto& types = all();
    int total = 0;
    for (const auto& type : types) total += type.weight;
    int roll = random.between(1, total);
    for (const auto& type : types) {
        if (roll <= type.weight) return type;
        roll -= type.weight;
    }
    // Reached only if the roll exceeds the sum of the weights; it gives the function a result on
    // every path.
    return types.front();
}

DemoCardTypes::DemoCardTypes(sqldb::DbConnection& db, int userId, std::string created)
    : db_(db), userId_(userId), created_(std::move(created)) {}

void DemoCardTypes::write(const std::vector<int>& categories, DemoRandom& random) {
    RowWriter types(db_, "T_Pos_VipType",
                    {"FTypeId", "type_name", "FLimiteCount", "FSaleWay", "FPriceType", "discount", "FAccFlag",
                     "FSavingFlag", "FVipAccType", "fuserid", "FOperDate"});
    RowWriter byCategory(db_, "T_Pos_VipTypeDisc", {"FTypeId", "item_cls", "discount", "memo"});
    RowWriter byPointsOrSpend(db_, "T_Pos_VipDiscount", {"FTypeId", "FAccNumMin", "FAccNum", "FAccDisc", "memo"});
    RowWriter pointRules(db_, "T_Pos_VipSet", {"FTypeId", "item_cls", "FVipAmt", "FVipNum"});
    RowWriter ladder(db_, "T_Pos_VipPointToAmt", {"FTypeId", "FAccNum", "FZhRate", "saving_amt", "memo"});
    RowWriter settings(db_, "T_Pos_VipParam", {"FCardType", "FKey", "FValue"});

    for (const auto& type : all()) {
        types.insert({type.id, type.name, type.limitCount, type.saleWay, type.priceType, type.discount,
                      type.collectsPoints ? "1" : "0", type.holdsStoredValue ? "1" : "0", type.accType, userId_,
                      created_});

        if (same(type.saleWay, "0")) {
            // A discount for every item category, a point or two around the type's own.
            for (int category : categories) {
                // A type at 96 gets 95, 96 or 97 per category. A type at 100 stays there and takes
                // no draw, so changing a discount to or from 100 also shifts the random values
                // that follow.
                double discount = type.discount < 100 ? type.discount + random.between(-1, 1) : 100.0;
                byCategory.insert({type.id, category, discount, Value()});
            }
        } else if (same(type.saleWay, "1")) {
            // These steps have only a threshold in FAccNum and leave FAccNumMin null, whereas the
            // steps by spend below fill both ends of a range.
            byPointsOrSpend.insert({type.id, Value(), 1000.0, 98.0, "积分满1000"});
            byPointsOrSpend.insert({type.id, Value(), 5000.0, 95.0, "积分满5000"});
            byPointsOrSpend.insert({type.id, Value(), 10000.0, 90.0, "积分满10000"});
        } else {
            // The ranges join without overlap, each starting one above the end of the one before,
            // and the last ends at a figure meant to be out of reach.
            byPointsOrSpend.insert({type.id, 0.0, 5000.0, 98.0, Value()});
            byPointsOrSpend.insert({type.id, 5001.0, 20000.0, 95.0, Value()});
            byPointsOrSpend.insert({type.id, 20001.0, 9999999.0, 90.0, Value()});
        }

        if (type.collectsPoints) {
            if (type.pointWay == 0) {
                // By category, and one row for every category without a row of its own.
                for (int category : categories)
                    pointRules.insert({type.id, category, type.pointAmount, type.pointsPerAmount});
                pointRules.insert({type.id, 0, type.pointAmount, type.pointsPerAmount});
            } else {
                // Points by amount spent need a single row, marked with -1 in place of a category,
                // so it can't be mistaken for the catch-all row 0.
                pointRules.insert({type.id, -1, type.pointAmount, type.pointsPerAmount});
            }
            // Conversion needs both points and stored value, so 01, 05 and 06 get no steps. Type
            // 02 converts by rate, with FZhRate filled and saving_amt 0.
            if (type.holdsStoredValue && same(type.tranValWay, "0")) {
                ladder.insert({type.id, 1000.0, 1.0, 0.0, "1000积分按1%转储值"});
                ladder.insert({type.id, 5000.0, 1.5, 0.0, "5000积分按1.5%转储值"});
            } else if (type.holdsStoredValue) {
                // Types 03 and 04 convert by fixed amount, so here FZhRate is 0 and saving_amt
                // carries the value.
                ladder.insert({type.id, 1000.0, 0.0, 10.0, "1000积分转10元"});
                ladder.insert({type.id, 5000.0, 0.0, 60.0, "5000积分转60元"});
            }
        }

        const std::string pointWay = std::to_string(type.pointWay);
        // Most values are the same for all types; only BirthdayIncPoint, PointWay and
        // PointTranValWay follow the type, and the last two must match the rows written above.
        const std::pair<const char*, std::string> values[] = {
            {"AccumPointPerBill", "1"},
            {"BuySPGoodsRecPoint", "0"},
            {"MemDiscountRecPoint", "1"},
            {"MemSpecialRecPoint", "0"},
            {"MonthlyIncPoint", "0"},
            {"MonthlyIncDay", "1"},
            {"MonthlyIncTimes", "1"},
            {"WeeklyIncPoint", "0"},
            {"WeeklyDay", "1"},
            {"WeeklyIncTimes", "1"},
            {"BirthdayIncPoint", type.collectsPoints ? "1" : "0"},
            {"BirthdayIncTimes", "1"},
            {"RangeIncPoint", "0"},
            {"RangeStartDate", ""},
            {"RangeEndDate", ""},
            {"RangeIncTimes", "1"},
            {"PointWay", pointWay},
            {"PointTranValWay", type.tranValWay},
        };
        for (const auto& [key, value] : values) settings.insert({type.id, key, value});
    }
}

// Takes one draw per item, outside the branch loop, so a gift costs the same points at every
// branch. Six items at three branches make 18 offers.
int DemoCardTypes::writeGifts(const std::vector<int>& items, const std::vector<std::pair<int, std::string>>& branches,
                              const std::string& from, const std::string& to, DemoRandom& random) {
    RowWriter gifts(
        db_, "T_Pos_VipGift",
        {"FItemID", "FCardType", "FBranchID", "FBranchNo", "FItemNum", "FVipNum", "FBeginDate", "FEndDate"});
    // An empty item list gives 0 here, so the loop and its division by offered are never entered
    // and the result is 0.
    const std::size_t offered = std::min<std::size_t>(6, items.size());
    int offers = 0;
    for (std::size_t i = 0; i < offered; ++i) {
        // Spreads the picks over the list: 20 items give a step of 3 and the positions 0, 3, 6, 9,
        // 12 and 15. The step is rounded down, so the last position stays inside the list.
        const int item = items[i * (items.size() / offered)];
        // Most gifts for every card type; every third one for gold cards only.
        const char* cardType = i % 3 == 2 ? "04" : "All";
        // From 500 to 3000 points in steps of 500.
        const double points = 500.0 * random.between(1, 6);
        const double pieces = i % 2 == 0 ? 1.0 : 2.0;
        for (const auto& [stockId, number] : branches) {
            gifts.insert({item, cardType, stockId, number, pieces, points, from, to});
            ++offers;
        }
    }
    return offers;
}

}  // namespace schema
