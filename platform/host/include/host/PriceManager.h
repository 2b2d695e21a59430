#pragma once
// The host's price manager ("ZarPriceMgr.Application"): the prices and the
// units of an item, as lists to pick from. Each list is a recordset with
// FItemID (what the row stands for), FNumber (what it is) and FName (the
// value to pick: a price text or a unit name).
//
//   auto prices = automation::CreateObject("ZarPriceMgr.Application");
//   auto lists = prices->call("GetItemPrice", itemId, unitId, branchId, 1);  // Lumo dictionary
//   auto retail = lists.Item("Price");     // the item's prices in the unit
//   auto units = prices->call("GetMyUnit", "10001", unitName).Item("Unit");
//
// GetItemPrice (ItemID, UnitID, BranchID, Promotion), all Long by reference;
// the lookup list takes them from the five parts of its price filter
// "ItemID,UnitID,BranchID,Key,Promotion" (Key names the list it shows):
//   ItemID     the item (t_Item / t_ICItem)
//   UnitID     the unit of the prices; 0: the item's own unit
//   BranchID   the branch shop (t_Stock id) whose retail price counts;
//              0: the price for every shop
//   Promotion  1: a promotion price running now is offered too
// Its lists, by key:
//   "Price"    the prices of the item in the unit: FNumber "零售价" (the
//              branch's retail price, else every shop's, else the item's
//              sale price by the unit's coefficient), "销售价", "会员价",
//              "批发价", and "促销价" when asked for and running; FItemID 1 to 5
//   "Branch"   the retail price of each branch shop that has one of its own
//              (FItemID the shop's id, FNumber its number)
//   "Unit"     the sale price of the item in each unit of its unit group
//              (FItemID the unit's id, FNumber its name)
// A price text has no zero before its point (".5", "12.5"), as the host
// writes prices; an unknown item gives empty lists.
//
// GetMyUnit (ItemID text, UnitName text by reference) -> a Lumo dictionary
// whose entry "Unit" lists the units of the item's unit group (FItemID the
// unit's id, FNumber its number, FName its name), smallest first; UnitName
// receives the name of the item's own unit ("" for an unknown item).
//
// Errors of the database reach the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace lumo {
class Dictionary;
}

namespace host {

class PriceManager : public automation::Object {
public:
    std::shared_ptr<lumo::Dictionary> getItemPrice(int32_t& itemId, int32_t& unitId, int32_t& branchId,
                                                   int32_t& promotion);
    std::shared_ptr<lumo::Dictionary> getMyUnit(std::string& itemId, std::string& unitName);

    const automation::ClassInfo& classInfo() const override;
};

// A price as the host writes it: rounded to `decimals`, no trailing zeros,
// no zero before the point (".5").
std::string priceText(double value, int decimals);

void registerPriceManager();

}  // namespace host
