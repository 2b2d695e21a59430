// Items and sub-messages of the older list: each class fetched once, its
// rows read on request.
#include "GLNameListShared/PopupList.h"
#include "GLNameListShared/SearchNotice.h"
#include "Queries.h"
#include "ZarGLNameListLib/GLNameList.h"
#include "lumo/Dictionary.h"

namespace ZarGLNameListLib {

using automation::Variant;

// The items of the class, loaded on first use (the detail items the item
// set gives), or nullptr when the class has none.
std::shared_ptr<ado::Recordset> GLNameList::itemList(bool sortBeforeRefresh) {
    // The class number alone is the key, so sortBeforeRefresh counts only at the first load. A
    // later call gets the same recordset, with the filter its last user left on it; callers
    // therefore set their own.
    const std::string k = std::to_string(itemClassID);
    if (auto it = itemLists_.find(k); it != itemLists_.end()) return it->second;
    auto parameters = lumo::Dictionary::create();
    parameters->setItem("GetDataType", Variant(int16_t{0}));
    parameters->setItem("GetItemID", Variant(int16_t{1}));
    parameters->setItem("SelectExt", Variant(" t1.* "));
    // Releases the previous set before the next is created; the assignment below alone would keep
    // both alive for a moment.
    lastItemSet_ = nullptr;
    lastItemSet_ = automation::CreateObject("ZarCorvGL.ItemSet");
    auto& set = *lastItemSet_;
    set.let("ItemClassID", itemClassID);
    set.let("ListOptions", int16_t{0});
    set.let("Filter", " FDetail=1 ");
    set.set("Parameters", Variant(automation::ObjectPtr(parameters)));
    if (sortBeforeRefresh) set.let("Sort", "FNumber");
    set.call("Refresh");
    if (!sortBeforeRefresh) set.let("Sort", "FNumber");
    auto rs = asRecordset(set.get("Recordset"));
    // A clone has its own filter and position, so narrowing the list leaves the recordset of the
    // item set as it was.
    std::shared_ptr<ado::Recordset> list = rs ? rs->clone() : nullptr;
    // A null list is stored too, so a class without items is not asked for again.
    itemLists_[k] = list;
    return list;
}

// The word before the caret decides: nothing typed lists the whole class, "02." lists what is
// below 02, and "02" without the point opens nothing. With filterIsAsset the word is ignored and
// assetFilter, if there is one, narrows the list by number or name.
void GLNameList::listItems() {
    if (itemClassID == 0) return;
    auto list = itemList(true);
    if (!list || !textBox_) return;
    const std::string word = wordBeforeCaret(true);
    automation::ObjectPtr parent;
    if (!word.empty() && !filterIsAsset) {
        if (word.back() != '.') return;
        std::string number = word.substr(0, word.size() - 1);
        // The class belongs in the key because parents of several classes share one map: class 4
        // and "01" give "4~~01".
        std::string key = std::to_string(itemClassID) + "~~" + number;
        // Tests for the key, not the value: a number without an item is remembered as null and the
        // host is asked only once.
        if (!itemParents_.contains(key))
            itemParents_[key] = glData().call("GetItem", itemClassID, Variant::missing(), number).toObject();
        parent = itemParents_[key];
        if (!parent || parent->get("Detail").toBool()) return;  // no such item, or an item without children
    }
    if (parent) {
        list->setFilter(Variant(below(parent->get("Number").toString())));
    } else if (filterIsAsset && !assetFilter.empty()) {
        list->setFilter(Variant("FNumber like " + sqltext::filterString(assetFilter + "%") + " or FName like " +
                                sqltext::filterString("%" + assetFilter + "%")));
    } else {
        // Clears whatever filter an earlier list or search left on the shared recordset.
        list->setFilter(Variant(""));
    }
    if (list->recordCount() == 0) return;
    // Set only when the list will really open, and before it does: shortNumber cuts this parent's
    // number off while the popup reads its rows. Null gives whole numbers.
    parentRecord_ = parent;
    showOnRequest(list, 0, false);
}

void GLNameList::searchItems() {
    if (itemClassID == 0) return;
    auto list = itemList(false);
    if (!textBox_) return;
    const std::string text = wholeText();
    if (text.empty() || !list || list->recordCount() == 0) return;
    list->setFilter(Variant(filterContaining("FName", text)));
    if (list->recordCount() == 0) {
        // The recordset is cached; left with this filter it would count no rows, and the next
        // search would stop at the check above.
        list->setFilter(Variant(""));
        glnamelist::tellNothingFound(kNoRecord, text);
        return;
    }
    showOnRequest(list, 0, true);  // the name filter stays while the rows are shown
}

// The sub-messages of the class, loaded on first use; nullptr for a class
// the host has none of.
std::shared_ptr<ado::Recordset> GLNameList::subMessageList(bool sortByName) {
    const std::string k = std::to_string(itemClassID);
    if (auto it = subMesLists_.find(k); it != subMesLists_.end()) return it->second;
    Variant set = glData().call("SubMesSet", itemClassID);
    std::shared_ptr<ado::Recordset> list;
    if (set.isObject() && !set.isNothing()) {
        auto rs = asRecordset(automation::objectOf(set).get("Recordset"));
        list = rs ? rs->clone() : nullptr;
        // Applies to the first load only, so both callers set the order they need themselves
        // before showing rows.
        if (list && sortByName) list->setSort("FName");
    }
    subMesLists_[k] = list;
    return list;
}

// Takes the same typed forms as listItems, but does not ask whether the parent is a detail entry:
// one with nothing below it ends at the row count.
void GLNameList::listSubMessages() {
    if (!textBox_ || itemClassID == 0) return;
    auto list = subMessageList(false);
    if (!list) return;
    const std::string word = wordBeforeCaret(true);
    if (word.empty()) {
        list->setFilter(Variant(""));
    } else if (word.back() == '.') {
        std::string number = word.substr(0, word.size() - 1);
        std::string key = std::to_string(itemClassID) + "~~" + number;
        if (!subMesParents_.contains(key))
            subMesParents_[key] = glData().call("GetSubMes", itemClassID, Variant::missing(), number).toObject();
        auto parent = subMesParents_[key];
        if (!parent) return;
        list->setFilter(Variant(below(parent->get("Number").toString())));
    } else {
        return;
    }
    // A name search may have left the cached list in name order, so the number order is set each
    // time.
    list->setSort("FNumber");
    if (list->recordCount() == 0) return;
    showOnRequest(list, 0, false);
}

void GLNameList::searchSubMessages() {
    if (!textBox_ || itemClassID == 0) return;
    const std::string text = wholeText();
    auto list = subMessageList(true);
    if (text.empty() || !list || list->recordCount() == 0) return;
    list->setFilter(Variant(filterContaining("FName", text)));
    if (list->recordCount() == 0) {
        glnamelist::tellNothingFound(kNoRecord, text);  // the name filter stays until the next list
        return;
    }
    list->setSort("FName");
    showOnRequest(list, 0, true);
}

}  // namespace ZarGLNameListLib
