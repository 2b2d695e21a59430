#pragma once
// The host's item picker and item lists ("ZarItemLookUp.clsShowItem"), over
// the item classes of LookupSources::itemClass and the account set of this
// process's login. Records are Lumo record dictionaries with every column
// (at least FItemID, FNumber and FName).
//
//   GetItem(ItemClass, [Unused], [Search], [Multi])  opens the picker; then
//       SelItemInfo is the chosen record (Nothing when none was chosen) and,
//       with Multi True, SelItemInfoLst a Lumo vector of the chosen records
//   GetAllItem(ItemClass, [Flag], [Filter])  then ItemInfo: a vector of the
//       class's records that meet the filter (an SQL condition)
//   GetItemAllField(ItemClass)              then AllItemInfo: every record
// Error 5 for a class without records here.
#include <cstdint>
#include <memory>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace hostui {

class ItemPicker : public automation::Object {
public:
    void getItem(int32_t itemClass, const automation::Variant& unused, const automation::Variant& search,
                 const automation::Variant& multi);
    void getAllItem(int32_t itemClass, const automation::Variant& flag, const automation::Variant& filter);
    void getItemAllField(int32_t itemClass);

    automation::ObjectPtr selItemInfo() const { return selected_; }
    std::shared_ptr<lumo::Vector> selItemInfoLst() const { return selectedList_; }
    std::shared_ptr<lumo::Vector> itemInfo() const { return items_; }
    std::shared_ptr<lumo::Vector> allItemInfo() const { return allItems_; }

    const automation::ClassInfo& classInfo() const override;

private:
    automation::ObjectPtr selected_;
    std::shared_ptr<lumo::Vector> selectedList_ = lumo::Vector::create();
    std::shared_ptr<lumo::Vector> items_ = lumo::Vector::create();
    std::shared_ptr<lumo::Vector> allItems_ = lumo::Vector::create();
};

void registerItemPicker();

}  // namespace hostui
