/*
 * Gets item records in two ways: getItem lets the user choose through the picker, while the other
 * two methods read a class's records without it. Both ways find the class through sourceOf, which
 * raises the error for a class without a source. Results are kept in the object, so a caller runs
 * a method first and then reads its property. Each method fills its own fields and leaves those of
 * the others alone.
 */
#include "hostui/ItemPicker.h"

#include "Picker.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"

namespace hostui {
namespace {

// member only completes the source named in the error, as in "ZarItemLookUp.clsShowItem.GetItem".
host::LookupSource sourceOf(int32_t itemClass, const char* member) {
    auto source = host::LookupSources::itemClass(itemClass);
    if (!source)
        automation::raise(automation::err::InvalidCall, std::string("ZarItemLookUp.clsShowItem.") + member,
                          "There are no records of the item class " + std::to_string(itemClass) + ".");
    return *source;
}

std::shared_ptr<lumo::Vector> records(int32_t itemClass, const std::string& filter, const char* member) {
    auto rs = host::querySource(host::AccountSet::openCurrent(), sourceOf(itemClass, member), filter);
    auto list = lumo::Vector::create();
    // State 0 is a closed recordset, which has no rows to walk; the answer is then an empty
    // vector, not null.
    if (rs->state() != 0)
        for (; !rs->eof(); rs->moveNext()) list->add(automation::Variant(host::itemOfRow(*rs)->properties()));
    return list;
}

}  // namespace

void ItemPicker::getItem(int32_t itemClass, const automation::Variant&, const automation::Variant& search,
                         const automation::Variant& multi) {
    bool several = !multi.isMissing() && !multi.isEmptyOrNull() && multi.toBool();
    auto result = runPicker(host::AccountSet::openCurrent(),
                            host::PickerRequest{sourceOf(itemClass, "GetItem"), searchText(search), {}, several});
    // Cleared once the picker has returned, so a cancel leaves no earlier choice behind. The list
    // is replaced, not emptied, so a vector the caller fetched before keeps its records.
    selected_ = nullptr;
    selectedList_ = lumo::Vector::create();
    if (!result->returnOK()) return;
    auto chosen = result->returnObject();
    if (auto item = std::dynamic_pointer_cast<host::LookupItem>(chosen)) {
        selected_ = item->properties();
        // A single record goes into the list too, so SelItemInfoLst can be read whether or not
        // several were allowed.
        selectedList_->add(automation::Variant(item->properties()));
    } else if (auto list = std::dynamic_pointer_cast<lumo::Vector>(chosen)) {
        for (const auto& v : list->items())
            if (auto i = std::dynamic_pointer_cast<host::LookupItem>(v.obj()))
                selectedList_->add(automation::Variant(i->properties()));
        // The vector counts from 1: of three chosen records, SelItemInfo is the first.
        if (selectedList_->count() > 0) selected_ = selectedList_->item(1).obj();
    }
}

void ItemPicker::getAllItem(int32_t itemClass, const automation::Variant&, const automation::Variant& filter) {
    // The assignment comes after records has returned, so an error raised there leaves the earlier
    // list in place.
    items_ = records(itemClass, searchText(filter), "GetAllItem");
}

void ItemPicker::getItemAllField(int32_t itemClass) { allItems_ = records(itemClass, {}, "GetItemAllField"); }

const automation::ClassInfo& ItemPicker::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ItemPicker>("clsShowItem", [](auto& c) {
        c.method("GetItem", &ItemPicker::getItem);
        c.method("GetAllItem", &ItemPicker::getAllItem);
        c.method("GetItemAllField", &ItemPicker::getItemAllField);
        c.property("SelItemInfo", &ItemPicker::selItemInfo);
        c.property("SelItemInfoLst", &ItemPicker::selItemInfoLst);
        c.property("ItemInfo", &ItemPicker::itemInfo);
        c.property("AllItemInfo", &ItemPicker::allItemInfo);
    });
    return info;
}

void registerItemPicker() { automation::Registry::instance().addClass<ItemPicker>("ZarItemLookUp.clsShowItem"); }

}  // namespace hostui
