/*
 * Fills the demo shop's tables for card types, with their discounts, points rules and settings,
 * and for the gifts offered for points. writeCardTypes walks kTypes, and the flags of each row
 * decide which rule tables get rows for it. demoCardTypes hands the same ids to the code that
 * issues cards, with the flags as booleans and a weight for each. The two lists are separate, so a
 * change to an id or flag in one needs the same change in the other.
 */
#include "DemoCardTypes.h"

#include <utility>

namespace QelMCardManage::demo {

namespace {

struct TypeRow {
    const char* id;
    const char* name;
    const char* saleWay;     // 0 by category, 1 by points, 2 by accumulated spend
    const char* priceType;
    const char* accFlag;
    const char* savingFlag;
    const char* accType;     // 0 remaining points, 1 accumulated points
    int limitCount;
    const char* pointTranValWay;  // 0 ladder by rate, 1 by amount
};

// accFlag and savingFlag must agree with collectsPoints and holdsStoredValue in demoCardTypes:
// type 13 has "0" and "1" here, false and true there.
constexpr TypeRow kTypes[] = {
    {"10", "会员积分储值卡", "0", "1", "1", "1", "0", 0, "0"},
    {"11", "银卡", "1", "0", "1", "1", "0", 0, "1"},
    {"12", "金卡", "2", "0", "1", "1", "1", 0, "1"},
    {"13", "储值礼品卡", "0", "1", "0", "1", "0", 0, "0"},
    {"14", "员工卡", "0", "7", "1", "0", "0", 200, "0"},
};

// The values are the same for each type except PointTranValWay, which has to match the kind of
// ladder that writeCardTypes stores for the type.
void writeSettings(RowInsert& params, const TypeRow& type) {
    const std::pair<const char*, const char*> settings[] = {
        {"AccumPointPerBill", "1"},  {"BuySPGoodsRecPoint", "0"}, {"MemDiscountRecPoint", "1"},
        {"MemSpecialRecPoint", "0"}, {"MonthlyIncPoint", "0"},    {"MonthlyIncDay", "1"},
        {"MonthlyIncTimes", "1"},    {"WeeklyIncPoint", "0"},     {"WeeklyDay", "1"},
        {"WeeklyIncTimes", "1"},     {"BirthdayIncPoint", "2"},   {"BirthdayIncTimes", "1"},
        {"RangeIncPoint", "0"},      {"RangeStartDate", ""},      {"RangeEndDate", ""},
        {"RangeIncTimes", "1"},      {"PointWay", "1"},           {"PointTranValWay", type.pointTranValWay},
    };
    for (const auto& [key, value] : settings) params.insert({type.id, key, value});
}

}  // namespace

// The weights add up to 100, so each reads as a percentage, though pickType sums them itself and
// works with another total too. The list is static, which keeps the references that pickType hands
// out valid.
const std::vector<DemoCardType>& demoCardTypes() {
    static const std::vector<DemoCardType> types = {
        {"10", true, true, 55}, {"11", true, true, 20}, {"12", true, true, 10}, {"13", false, true, 12},
        {"14", true, false, 3},
    };
    return types;
}

int writeCardTypes(sqldb::Database& db, const DemoShopContext& shop, DemoChoices& choices) {
    RowInsert types(db, "T_Pos_VipType",
                    {"FTypeId", "type_name", "FLimiteCount", "FSaleWay", "FPriceType", "discount", "FAccFlag",
                     "FSavingFlag", "FVipAccType", "fuserid", "FOperDate"});
    RowInsert byCategory(db, "T_Pos_VipTypeDisc", {"FTypeId", "item_cls", "discount", "memo"});
    RowInsert byPoints(db, "T_Pos_VipDiscount", {"FTypeId", "FAccNumMin", "FAccNum", "FAccDisc", "memo"});
    RowInsert points(db, "T_Pos_VipSet", {"FTypeId", "item_cls", "FVipAmt", "FVipNum"});
    RowInsert ladder(db, "T_Pos_VipPointToAmt", {"FTypeId", "FAccNum", "FZhRate", "saving_amt", "memo"});
    RowInsert params(db, "T_Pos_VipParam", {"FCardType", "FKey", "FValue"});
    // 1100 days back puts the types before the demo cards, whose start dates lie at most 1095 days
    // back.
    const std::string created = dayText(shop.today, -1100);

    // The values of each insert below must stay in the column order given to its RowInsert above.
    for (const auto& type : kTypes) {
        types.insert({type.id, type.name, type.limitCount, type.saleWay, type.priceType, 100.0, type.accFlag,
                      type.savingFlag, type.accType, shop.userId, created});
        writeSettings(params, type);
        const std::string way = type.saleWay;
        if (way == "0") {
            // A discount for every item category; the staff card takes the most.
            for (int category : shop.categories) {
                double discount = std::string(type.id) == "14" ? 85.0 : 95.0 + choices.between(0, 3);
                byCategory.insert({type.id, category, discount, sqldb::Value()});
            }
        } else if (way == "1") {
            // Steps by points have a threshold only: FAccNumMin stays null and FAccNum holds the
            // points to reach, 1000 for 98, 5000 for 95 and 10000 for 90.
            byPoints.insert({type.id, sqldb::Value(), 1000.0, 98.0, "积分满1000"});
            byPoints.insert({type.id, sqldb::Value(), 5000.0, 95.0, "积分满5000"});
            byPoints.insert({type.id, sqldb::Value(), 10000.0, 90.0, "积分满10000"});
        } else {
            // Steps by spend are bands from FAccNumMin to FAccNum, each starting where the one
            // before ends. A spend of 8000 lies between 5000 and 20000 and gets 95; 9999999 stands
            // for an open top.
            byPoints.insert({type.id, 0.0, 5000.0, 98.0, sqldb::Value()});
            byPoints.insert({type.id, 5000.0, 20000.0, 95.0, sqldb::Value()});
            byPoints.insert({type.id, 20000.0, 9999999.0, 90.0, sqldb::Value()});
        }
        // Type 13 collects no points, so it gets neither points rates nor a ladder.
        if (std::string(type.accFlag) == "1") {
            for (int category : shop.categories) points.insert({type.id, category, 10.0, 1.0});
            // The rate ladder fills FZhRate and leaves saving_amt at 0, the amount ladder does the
            // reverse. By their memos, 5000 points convert at 1.5% in the first and into 60 yuan
            // in the second.
            if (std::string(type.pointTranValWay) == "0") {
                ladder.insert({type.id, 1000.0, 1.0, 0.0, "1000积分按1%转储值"});
                ladder.insert({type.id, 5000.0, 1.5, 0.0, "5000积分按1.5%转储值"});
            } else {
                ladder.insert({type.id, 1000.0, 0.0, 10.0, "1000积分转10元"});
                ladder.insert({type.id, 5000.0, 0.0, 60.0, "5000积分转60元"});
            }
        }
    }

    // Gifts for points: a few items at every branch, for every card type or one.
    // The demo shop's own members may already offer a gift of the item.
    RowInsert gifts(db, "T_Pos_VipGift",
                    {"FItemID", "FCardType", "FBranchID", "FBranchNo", "FItemNum", "FVipNum", "FBeginDate",
                     "FEndDate"},
                    true);
    // Without items this is 0, and the loop below, which divides by it, does not run.
    const size_t giftItems = std::min<size_t>(6, shop.items.size());
    int offers = 0;
    for (size_t i = 0; i < giftItems; ++i) {
        // Spreads the picks over the list: 20 items give a step of 20 / 6 = 3 and the indexes 0,
        // 3, 6, 9, 12 and 15. Rounding the step down keeps the last index inside the list.
        const int item = shop.items[i * (shop.items.size() / giftItems)];
        // The third and sixth items are offered to type 12 alone, the others to all types.
        const std::string cardType = i % 3 == 2 ? "12" : "All";
        // Drawn once per item, before the branch loop, so each branch asks the same points for it:
        // a multiple of 500 from 500 to 3000.
        const double pointsNeeded = 500.0 * static_cast<double>(1 + choices.between(0, 5));
        for (const auto& branch : shop.branches) {
            gifts.insert({item, cardType, branch.stockId, branch.number, 1.0, pointsNeeded,
                          dayText(shop.today, -30), dayText(shop.today, 335)});
            ++offers;
        }
    }
    // One offer per item and branch: 6 items at 3 branches give 18.
    return offers;
}

}  // namespace QelMCardManage::demo
