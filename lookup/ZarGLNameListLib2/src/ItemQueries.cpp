// The queries of items, member cards and card types, retail base records,
// and the prices and units of the host's price manager.
#include <cmath>
#include <vector>

#include "GLNameListShared/PopupList.h"
#include "Queries.h"
#include "QueryCache.h"
#include "ZarGLNameListLib2/GLNameList.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace ZarGLNameListLib2 {

using automation::Variant;

namespace {

// Turns the typed text into a recordset for the popup. listItems serves items, cards and retail
// records: it tries the stored recordset of the same cache key, else calls one of three query
// methods chosen by lookUpClassId_, stores the answer together with pendingFetch_ and shows it.
// The price and unit lists skip the cache and take their arguments from filter_. All four entry
// methods end at once while lookUpClassId_ or the attached window is 0. Each leaves its rows in
// currentList_, from which the popup is filled afterwards.
constexpr int32_t kMemberCards = 50;
constexpr int32_t kCardTypes = 51;
constexpr int32_t kRetailRecords[] = {47, 48, 49, 621, 626};
constexpr const char* kBranchId = "(select FValue from t_SystemProfile where FCategory='IC' and FKey='g_branch_id')";

bool isRetailRecord(int32_t id) {
    for (int32_t r : kRetailRecords)
        if (r == id) return true;
    return false;
}

// The item set's condition for the typed text, by item class; `f` is the
// control's filter as it now stands.
std::string itemCondition(int32_t itemClass, const std::string& t, const std::string& f) {
    const std::string l = sqlContaining(t);
    const std::string andF = f.empty() ? std::string() : " and " + f;
    switch (itemClass) {
        case 4:
            return " (x2.FNumber Like " + l + " OR x2.FName Like " + l + " OR x2.FHelpCode Like " + l +
                   " OR x2.FModel Like " + l + " OR x2.fbarcode Like " + l + " )" + andF + " and FSaleFlag <> 3";
        case 31: return " (t1.FNumber Like " + l + " OR x2.FName Like " + l + " )" + andF;
        case 623: return " (FNumber Like " + l + " OR FName Like " + l + " )";
        case 501: return " (x2.FNumber Like " + l + " OR x2.FName Like " + l + " )";
        default: return " (t1.FNumber Like " + l + " OR x2.FName Like " + l + " OR x2.FHelpCode Like " + l + ")" + andF;
    }
}

// The part of `text` at `index` (from 0) between the separators; "" when
// there are not that many parts.
std::string splitPart(const std::string& text, char separator, size_t index) {
    if (text.empty()) return {};
    // In "12,3,7,Price,0" index 3 passes the separators at 2, 4 and 6, so start is 7 and the part
    // ends before 12: "Price". Index 5 finds no fifth separator and gives "".
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find(separator, start);
        if (start == std::string::npos) return {};
        ++start;
    }
    size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// Member cards and card types. Ordered by number, the key the popup searches.
automation::ObjectPtr GLNameList::queryMemberData(const std::string& text) {
    auto vip = automation::CreateObject("ZarMMCBaseData.VIPMaintain");
    vip->let("BaseNumber", std::to_string(lookUpClassId_));
    const bool deleted = deletedRecordsToo();
    std::string condition = formFilter_;
    pendingFetch_ = std::nullopt;  // the whole list of the form's condition
    if (lookUpClassId_ == kMemberCards) {
        // The condition is the form's own and the current text; Filter reads it back.
        if (!formFilter_.empty() && !text.empty()) {
            // With the form's "FCardStatus = '0'" and the text "88" both parts must hold, and
            // pendingFetch_ records that only matches of "88" were fetched. When either is empty,
            // the form's condition runs alone.
            condition = "(FCardId Like " + sqlContaining(text) + " and " + formFilter_ + ")";
            filter_ = condition;
            pendingFetch_ = text;
        }
        return vip->call("GetList", condition, "FNumber", false, deleted ? 1 : 2).toObject();
    }
    // The text narrows the query only when the form gave no condition; otherwise the whole list
    // under the form's condition is fetched and pendingFetch_ stays empty.
    if (formFilter_.empty()) {
        condition = "FTypeId Like " + sqlContaining(text);
        pendingFetch_ = text;
    }
    return vip->call("GetList", condition, "FNumber", false, deleted ? 1 : 0).toObject();
}

automation::ObjectPtr GLNameList::queryRetailData() {
    auto records = automation::CreateObject("ZarLSMBaseData.BaseDataMaintain");
    records->let("BaseNumber", std::to_string(lookUpClassId_));
    pendingFetch_ = std::nullopt;
    return records->call("GetList", 1, formFilter_, "FNumber", false).toObject();
}

automation::ObjectPtr GLNameList::queryItems(const std::string& t) {
    currentItemSet_ = automation::CreateObject("ZarCorvGL.ItemSet");
    auto& set = *currentItemSet_;
    set.let("ItemClassID", lookUpClassId_);
    set.let("ListOptions", static_cast<int16_t>(deletedRecordsToo() ? 16 : 0));
    // Built from the form's condition each time; Filter reads back the result.
    std::string f = formFilter_;
    // Class 46 is held to rows with x2.FParentID=0. For nlMyBranchItem an empty form filter grows
    // from " x2.FParentID=0 " to that part, " And " and the t1.FItemID test.
    if (lookUpClassId_ == 46) f = vb::Trim(f).empty() ? " x2.FParentID=0 " : f + " and x2.FParentID=0 ";
    if (nameListType_ == nlMyBranchItem) {
        if (!f.empty()) f += " And ";
        if (lookUpClassId_ == 5) f += std::string(" x2.FParentID=") + kBranchId + " ";
        if (lookUpClassId_ == 46) f += std::string(" t1.FItemID=") + kBranchId + " ";
    }
    // Filter reads back the form's condition with the parts added above; the typed text goes only
    // into the item set's Filter.
    filter_ = f;
    set.let("Filter", itemCondition(lookUpClassId_, t, f));

    auto p = lumo::Dictionary::create();
    if (lookUpClassId_ == 4) {
        set.let("Sort", "x2.FNumber");
        p->setItem("SearchGoods", Variant(1));
        p->setItem("SELECTEXT", Variant(" x2.FName,x2.FNumber,x2.FHelpCode,x2.Fmodel,x2.FCustom1 "));
    } else {
        set.let("Sort", "t1.FNumber");
    }
    p->setItem("GetItemID", Variant(1));
    p->setItem("TopN", Variant(topN_));
    // The value is used up by this query. For classes 31 and 501 the 2 set further down under the
    // same key replaces it.
    if (!getDataType_.isEmptyOrNull() && vb::IsNumeric(getDataType_)) {
        p->setItem("GetDataType", getDataType_);
        getDataType_ = Variant();  // one query only
    }
    if (lookUpClassId_ != 4) p->setItem("SELECTEXT", Variant("t1.FNumber,t1.FName,t1.FDetail"));
    if (lookUpClassId_ == 31) {
        p->setItem("GetDataType", Variant(2));
        // Class 31 is fetched as class 4, yet lookUpClassId_ stays 31, so the condition, the sort,
        // the cache key and the column count are those of 31.
        set.let("ItemClassID", int16_t{4});
    }
    if (lookUpClassId_ == 501) p->setItem("GetDataType", Variant(2));
    if (lookUpClassId_ == 46) p->setItem("IncludeAll", Variant(1));
    set.set("Parameters", Variant(automation::ObjectPtr(p)));
    set.call("Refresh");
    // Cut at TopN and matched on several fields: it serves this text only.
    pendingFetch_ = t;
    auto rs = asRecordset(set.get("Recordset"));
    // The clone has a cursor and a filter of its own, so narrowing or reading rows does not move
    // the set's recordset. Without a recordset the null answer makes listItems leave the open list
    // untouched.
    return rs ? rs->clone() : nullptr;
}

void GLNameList::listItems() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = wholeText();
    const std::string key = cacheKey();
    std::shared_ptr<ado::Recordset> rs;
    if (const auto* entry = queryCache_->find(key); entry && !t.empty() && QueryCache::holdsEveryMatch(*entry, t)) {
        auto stored = asRecordset(entry->recordset);
        if (stored) {
            // For items narrowField is empty, so this only clears an earlier filter; for cards and
            // retail records it keeps the numbers that contain the text. When nothing remains, the
            // query below runs afresh.
            stored->setFilter(
                Variant(entry->narrowField.empty() ? std::string() : filterContaining(entry->narrowField.c_str(), t)));
            if (stored->recordCount() > 0) rs = stored;
        }
    }
    if (!rs) {
        automation::ObjectPtr fetched;
        std::string narrowBy = "FNumber";
        if (lookUpClassId_ == kMemberCards || lookUpClassId_ == kCardTypes) {
            fetched = queryMemberData(t);
        } else if (isRetailRecord(lookUpClassId_)) {
            fetched = queryRetailData();
        } else {
            fetched = queryItems(t);
            // Items match on name and other fields too; narrowing by FNumber would lose the rows
            // found by name.
            narrowBy.clear();
        }
        if (!fetched) return;  // no records: the list is not touched
        rs = asRecordset(fetched);
        queryCache_->store(key, {rs, pendingFetch_, narrowBy, recordCount(rs)});
    }
    currentList_ = rs;
    // Column 1, the number, is the bound column here; the price and unit lists bind column 2,
    // where onDataRequest puts FName. An empty answer hides the popup.
    if (int32_t n = recordCount(rs); n > 0) showOnRequest(lookUpClassId_ == 4 ? 4 : 2, 1, n, Call::Show);
    else myNameList_->hide();
}

void GLNameList::searchItems() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    currentItemSet_ = automation::CreateObject("ZarCorvGL.ItemSet");
    auto& set = *currentItemSet_;
    set.let("ItemClassID", lookUpClassId_);
    set.let("ListOptions", int16_t{0});
    // This takes filter_ and not formFilter_, so the search also keeps what the last number list
    // added, such as the x2.FParentID=0 part for class 46.
    set.let("Filter", " FDetail=1 AND FName Like " + sqlContaining(t) + (filter_.empty() ? "" : " and " + filter_));
    set.let("Sort", "FName");
    auto p = lumo::Dictionary::create();
    p->setItem("Category", Variant(1));
    p->setItem("TopN", Variant(topN_));
    set.set("Parameters", Variant(automation::ObjectPtr(p)));
    set.call("Refresh");
    auto rs = asRecordset(set.get("Recordset"));
    currentList_ = rs ? rs->clone() : nullptr;
    if (int32_t n = recordCount(asRecordset(currentList_)); n > 0) showOnRequest(2, 1, n, Call::ShowLocation);
}

// Filter: "ItemID,UnitID,BranchID,Key,Promotion" (see host/PriceManager.h).
void GLNameList::listItemPrices() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    wholeText();
    // Cleared first, so that a failure below leaves no rows of an earlier query for onDataRequest
    // to show.
    currentList_ = nullptr;
    Variant item(Variant(splitPart(filter_, ',', 0)).toLong());
    Variant unit(Variant(splitPart(filter_, ',', 1)).toLong());
    Variant branch(Variant(splitPart(filter_, ',', 2)).toLong());
    const std::string key = splitPart(filter_, ',', 3);
    Variant promotion(static_cast<int32_t>(std::lround(vb::Val(splitPart(filter_, ',', 4)))));
    auto prices = automation::CreateObject("ZarPriceMgr.Application");
    Variant lists = prices->call("GetItemPrice", automation::byRef(item), automation::byRef(unit),
                                 automation::byRef(branch), automation::byRef(promotion));
    auto& dictionary = automation::objectOf(lists);
    Variant found;
    // An unknown key raises, runQuery logs the error, and no new list is shown.
    if (!dictionary.call("Lookup", key, automation::byRef(found)).toBool())
        automation::raise(automation::err::SubscriptOutOfRange, "GLNameList",
                          "The price manager has no list " + key + ".");
    currentList_ = found.toObject();
    if (int32_t n = recordCount(asRecordset(currentList_)); n > 0) showOnRequest(2, 2, n, Call::Show, true);
    else myNameList_->hide();
}

void GLNameList::listMyUnits() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    wholeText();
    currentList_ = nullptr;
    auto prices = automation::CreateObject("ZarPriceMgr.Application");
    // Here the filter goes on whole as the parameter text, not split into parts as for prices.
    Variant parameters(filter_), unitName("");
    Variant lists = prices->call("GetMyUnit", automation::byRef(parameters), automation::byRef(unitName));
    currentList_ = automation::objectOf(lists).get("Item", "Unit").toObject();
    if (int32_t n = recordCount(asRecordset(currentList_)); n > 0) showOnRequest(2, 2, n, Call::Show, true);
    else myNameList_->hide();
}

}  // namespace ZarGLNameListLib2
