/*
 * Collects the prices and units of an item from the current account set and returns them as
 * recordsets in a dictionary. getItemPrice reads the item's basic facts once and passes them to
 * three helpers, whose rows listOf turns into recordsets of one shape. Missing prices can be
 * derived from the item's sale price through unit coefficients. priceText gives prices their final
 * form, with the item's number of decimals as the limit.
 */
#include "host/PriceManager.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"
#include "vb/Clock.h"

namespace host {
namespace {

// One shape serves all three price lists. In each of them name holds the formatted price, while
// number holds the label: the kind of price, the branch number or the unit name.
struct Row {
    sqldb::Value id;
    std::string number;
    std::string name;
};

// A list of rows as a client-side recordset (FItemID, FNumber, FName).
automation::ObjectPtr listOf(const std::shared_ptr<ado::Connection>& db, const std::vector<Row>& rows) {
    // This select returns no row but fixes the column names and types, so an empty list still has
    // the three columns its readers expect.
    std::string sql =
        "select cast(0 as int) as FItemID, cast('' as varchar(80)) as FNumber, cast('' as varchar(80)) as FName "
        "where 1 = 0";
    std::vector<sqldb::Value> params;
    for (const auto& row : rows) {
        sql += " union all select ?, ?, ?";
        // Three values per row, in the order of the three markers just added.
        params.insert(params.end(), {row.id, row.number, row.name});
    }
    return lastResultRecordset(db, "select * from (" + sql + ") t", params);
}

struct ItemFacts {
    int32_t unitId = 0;
    int32_t unitGroupId = 0;
    int decimals = 2;
    double salePrice = 0;
};

// Nothing returned means the item does not exist. Null columns are replaced in the query by the
// same defaults that ItemFacts declares.
std::optional<ItemFacts> itemFacts(const std::shared_ptr<ado::Connection>& db, int32_t itemId) {
    auto rs = lastResultRecordset(db,
                                  "select isnull(FUnitID, 0), isnull(FUnitGroupID, 0), isnull(FPriceDecimal, 2), "
                                  "isnull(FSalePrice, 0) from t_ICItem where FItemID = ?",
                                  {itemId});
    if (rs->state() == 0 || rs->eof()) return std::nullopt;
    return ItemFacts{rs->value(0).toLong(), rs->value(1).toLong(), static_cast<int>(rs->value(2).toLong()),
                     rs->value(3).toDouble()};
}

// The item's unit coefficient (1 for its own unit or an unknown one).
double coefficientOf(const std::shared_ptr<ado::Connection>& db, int32_t unitId) {
    auto v = firstValue(*db, "select FCoefficient from t_MeasureUnit where FMeasureUnitID = ?", {unitId});
    // Always above 0, because a null, zero or negative coefficient also becomes 1. Callers divide
    // by the result and depend on this.
    return v && !v->isNull() && v->toReal() > 0 ? v->toReal() : 1.0;
}

// The zero matters because times are compared as text: "09:05" sorts before "10:00", but "9:05"
// would not.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::vector<Row> pricesOf(const std::shared_ptr<ado::Connection>& db, int32_t itemId, const ItemFacts& item,
                          int32_t unitId, int32_t branchId, bool promotion) {
    std::vector<Row> rows;
    auto add = [&](int id, const char* what, const automation::Variant& price) {
        // A price that is null is left out of the list instead of being shown as 0.
        if (!price.isEmptyOrNull()) rows.push_back({id, what, priceText(price.toDouble(), item.decimals)});
    };
    // Takes the branch's own row or the one for branch 0. For a positive branch ID the descending
    // order puts the branch's own row first.
    auto retail = lastResultRecordset(db,
                                      "select top 1 FRetailPrice, FRPPrice, FRPBeginDate, FRPEndDate, FRPBeginTime, "
                                      "FRPEndTime from t_Ls_ItemPrice where FItemID = ? and FUnitID = ? and "
                                      "FBranchShop in (?, 0) order by FBranchShop desc",
                                      {itemId, unitId, branchId});
    bool hasRetail = retail->state() != 0 && !retail->eof();
    // The fallback needs the row to be absent. A row with a null retail price gives no retail
    // entry at all.
    if (hasRetail) add(1, "零售价", retail->value(0));
    else
        add(1, "零售价",
            automation::Variant(item.salePrice * coefficientOf(db, unitId) / coefficientOf(db, item.unitId)));
    auto listed = lastResultRecordset(
        db, "select FSalePrice, FVipPrice, FTradePrice from t_ItemPrice where FItemID = ? and FUnitID = ?",
        {itemId, unitId});
    if (listed->state() != 0 && !listed->eof()) {
        add(2, "销售价", listed->value(0));
        add(3, "会员价", listed->value(1));
        add(4, "批发价", listed->value(2));
    }
    // The promotion price sits in the retail row, so without that row there is none to offer.
    if (promotion && hasRetail && !retail->value(1).isEmptyOrNull()) {
        auto now = automation::splitDate(vb::Clock::instance().now());
        // Reduced to the day, like the limits below, so the first and the last day both count in
        // full.
        int64_t today = automation::datePart(automation::makeDate(now.year, now.month, now.day));
        std::string time = twoDigits(now.hour) + ":" + twoDigits(now.minute);
        // An empty limit leaves that side of the period open.
        auto begins = retail->value(2), ends = retail->value(3);
        bool inDays = (begins.isEmptyOrNull() || automation::datePart(begins.toDate()) <= today) &&
                      (ends.isEmptyOrNull() || automation::datePart(ends.toDate()) >= today);
        std::string from = retail->value(4).textOrEmpty();
        std::string to = retail->value(5).textOrEmpty();
        bool inHours = (from.empty() || time >= from) && (to.empty() || time <= to || to < from);
        if (inDays && inHours) add(5, "促销价", retail->value(1));
    }
    return rows;
}

std::vector<Row> branchPricesOf(const std::shared_ptr<ado::Connection>& db, int32_t itemId, const ItemFacts& item,
                                int32_t unitId) {
    // The join drops price rows whose branch is not in t_Stock, and it supplies the branch number
    // used as label.
    auto rs = lastResultRecordset(db,
                                  "select p.FBranchShop, s.FNumber, p.FRetailPrice from t_Ls_ItemPrice p "
                                  "join t_Stock s on s.FItemID = p.FBranchShop where p.FItemID = ? and "
                                  "p.FUnitID = ? order by s.FNumber",
                                  {itemId, unitId});
    std::vector<Row> rows;
    for (; rs->state() != 0 && !rs->eof(); rs->moveNext())
        if (!rs->value(2).isEmptyOrNull())
            rows.push_back(
                {rs->value(0).toLong(), rs->value(1).toString(), priceText(rs->value(2).toDouble(), item.decimals)});
    return rows;
}

std::vector<Row> unitPricesOf(const std::shared_ptr<ado::Connection>& db, int32_t itemId, const ItemFacts& item) {
    // The left join keeps units that have no listed price, so that one can be worked out for them
    // below.
    auto rs = lastResultRecordset(db,
                                  "select u.FMeasureUnitID, u.FName, u.FCoefficient, p.FSalePrice from t_MeasureUnit u "
                                  "left join t_ItemPrice p on p.FItemID = ? and p.FUnitID = u.FMeasureUnitID "
                                  "where u.FUnitGroupID = ? and isnull(u.FDeleted, 0) = 0 order by u.FCoefficient",
                                  {itemId, item.unitGroupId});
    double own = coefficientOf(db, item.unitId);
    std::vector<Row> rows;
    for (; rs->state() != 0 && !rs->eof(); rs->moveNext()) {
        // A listed price wins. Otherwise a sale price of 5, a unit coefficient of 10 and an own
        // coefficient of 1 give 50.
        double price =
            rs->value(3).isEmptyOrNull() ? item.salePrice * rs->value(2).toDouble() / own : rs->value(3).toDouble();
        rows.push_back({rs->value(0).toLong(), rs->value(1).toString(), priceText(price, item.decimals)});
    }
    return rows;
}

}  // namespace

// Drops trailing zeros and the zero before the point: with two decimals 12.5 gives "12.5", 3 gives
// "3" and 0.5 gives ".5".
std::string priceText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 10) decimals = 10;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros are stripped only after a point; otherwise "100" without decimals would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -0.001 at two decimals is "-0.00", then "-0" after stripping,
    // and must end as "0". This follows the stripping, since before it the text would not match.
    if (s == "-0") s = "0";
    if (s.starts_with("0.")) s.erase(0, 1);
    else if (s.starts_with("-0.")) s.erase(1, 1);
    return s;
}

std::shared_ptr<lumo::Dictionary> PriceManager::getItemPrice(int32_t& itemId, int32_t& unitId, int32_t& branchId,
                                                             int32_t& promotion) {
    auto db = AccountSet::openCurrent();
    auto lists = lumo::Dictionary::create();
    auto item = itemFacts(db, itemId);
    if (!item) {
        // An unknown item still gets all three keys with empty lists, so callers can read them
        // without testing first.
        for (const char* key : {"Price", "Branch", "Unit"}) lists->setItem(key, automation::Variant(listOf(db, {})));
        return lists;
    }
    // A unit of 0 stands for the item's own unit. It affects the price and branch lists, while the
    // unit list covers the whole unit group.
    int32_t unit = unitId != 0 ? unitId : item->unitId;
    lists->setItem("Price",
                   automation::Variant(listOf(db, pricesOf(db, itemId, *item, unit, branchId, promotion == 1))));
    lists->setItem("Branch", automation::Variant(listOf(db, branchPricesOf(db, itemId, *item, unit))));
    lists->setItem("Unit", automation::Variant(listOf(db, unitPricesOf(db, itemId, *item))));
    return lists;
}

// Returns the units of the item's group and writes the name of its own unit into unitName.
std::shared_ptr<lumo::Dictionary> PriceManager::getMyUnit(std::string& itemId, std::string& unitName) {
    auto db = AccountSet::openCurrent();
    auto lists = lumo::Dictionary::create();
    int32_t id = 0;
    try {
        id = automation::Variant(itemId).toLong();
    } catch (const automation::AutomationError&) {
        id = 0;  // no item: no units
    }
    auto item = itemFacts(db, id);
    // Cleared first, so a caller's old text does not survive when the item or its unit is not
    // found.
    unitName.clear();
    if (item) {
        auto own = firstValue(*db, "select FName from t_MeasureUnit where FMeasureUnitID = ?", {item->unitId});
        if (own && !own->isNull()) unitName = own->toText();
    }
    // FMeasureUnitID is renamed to FItemID, which gives this list the same columns as those from
    // listOf. Without an item the group is -1, so the query still runs and yields a recordset.
    lists->setItem("Unit", automation::Variant(lastResultRecordset(
                               db,
                               "select FMeasureUnitID as FItemID, FNumber, FName from t_MeasureUnit "
                               "where FUnitGroupID = ? and isnull(FDeleted, 0) = 0 order by FCoefficient, FNumber",
                               {item ? item->unitGroupId : -1})));
    return lists;
}

const automation::ClassInfo& PriceManager::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<PriceManager>("Application", [](auto& c) {
        c.method("GetItemPrice", &PriceManager::getItemPrice);
        c.method("GetMyUnit", &PriceManager::getMyUnit);
    });
    return info;
}

void registerPriceManager() { automation::Registry::instance().addClass<PriceManager>("ZarPriceMgr.Application"); }

}  // namespace host
