// Accounts, currencies and item classes of the older list.
#include "GLNameListShared/PopupList.h"
#include "GLNameListShared/SearchNotice.h"
#include "Queries.h"
#include "ZarGLNameListLib/GLNameList.h"
#include "automation/Error.h"

namespace ZarGLNameListLib {

using automation::Variant;

namespace {

// Gives nullptr when the set holds no recordset, so callers check the result with recordCount
// before they sort or fill.
std::shared_ptr<ado::Recordset> cloneOfSet(const char* set) {
    auto rs = asRecordset(automation::objectOf(glData().get(set)).get("Recordset"));
    return rs ? rs->clone() : nullptr;
}

// Every record at once: number and name, the default picture.
void fillNow(glnamelist::PopupList& popup, ado::Recordset& rs, const Variant& picture) {
    // The count is taken under the filter in force, so a search writes its hits only. Popup rows
    // count from 1.
    int32_t n = rs.recordCount();
    popup.setUp({2, 1, std::nullopt, n});
    rs.moveFirst();
    for (int32_t i = 1; i <= n && !rs.eof(); ++i, rs.moveNext()) {
        popup.setText(i, 1, fieldText(rs, "FNumber"));
        popup.setText(i, 2, fieldText(rs, "FName"));
        popup.setPicture(i, picture);
    }
}

}  // namespace

// Opens on an empty box or right after a point. For "1122." the point is cut off, account 1122 is
// fetched, and since it is no detail account the filter asks for the detail accounts below it.
// "1122" without the point returns at once.
void GLNameList::listAccounts() {
    if (!textBox_) return;
    std::string s = wordBeforeCaret(true);
    automation::ObjectPtr parent;
    if (!s.empty()) {
        if (s.back() != '.') return;  // no list; one shown stays
        s.pop_back();
        parent = glData().call("GetAccount", s).toObject();
        if (!parent || parent->get("Detail").toBool()) return;  // no such account, or no children
    }
    if (!accountCache_)
        automation::raise(automation::err::ObjectNotSet, "GLNameList",
                          "Object variable or With block variable not set");
    std::string filter;
    // An asset filter wins over the typed parent: with assetFilter "16" the rows are those whose
    // number starts with 16 or whose name contains 16, and FDetail is not asked for.
    if (filterIsAsset && !assetFilter.empty()) {
        // The host's own value: quoted, its wildcards as the host wrote them.
        filter = "FNumber like " + sqltext::filterString(assetFilter + "%") + " or FName like " +
                 sqltext::filterString("%" + assetFilter + "%");
    } else if (filterIsAsset || !parent) {
        filter = "FDetail <> 0";
    } else {
        filter = "FDetail <> 0 And " + below(parent->get("Number").toString());
    }
    accountCache_->setFilter(Variant(filter));
    if (accountCache_->recordCount() == 0) {
        // searchAccounts gives up when the cache counts no records under its present filter, so a
        // filter without hits must not stay behind.
        accountCache_->setFilter(Variant(""));
        return;
    }
    // Set only once there are rows to show, and before they are handed out, because a row's short
    // number is worked out against this parent. It is null for an empty box.
    parentRecord_ = parent;
    showOnRequest(accountCache_, 1, false);
}

void GLNameList::searchAccounts() {
    if (!textBox_) return;
    const std::string text = wholeText();
    if (text.empty() || !accountCache_ || accountCache_->recordCount() == 0) return;
    // Names are tried first and helper codes only when no name matches; both look at detail
    // accounts alone. The new filter replaces the one left by the last list, so the search is not
    // held to that list's parent.
    accountCache_->setFilter(Variant("FDetail <> 0 And " + filterContaining("FName", text)));
    if (accountCache_->recordCount() == 0) {
        accountCache_->setFilter(Variant("FDetail <> 0 And " + filterContaining("FHelperCode", text)));
        if (accountCache_->recordCount() == 0) {
            accountCache_->setFilter(Variant(""));
            glnamelist::tellNothingFound(kNoAccount, text);
            return;
        }
        // Hits by helper code are put in number order; hits by name keep the order the cache
        // already has.
        accountCache_->setSort("FNumber");
    }
    showOnRequest(accountCache_, 1, true);
}

// Currencies and item classes: the whole list, only while nothing is typed.
void GLNameList::listCurrencies() {
    if (!textBox_ || !wordBeforeCaret(false).empty()) return;
    if (!currencyCache_) {
        currencyCache_ = cloneOfSet("CurrencySet");
        if (recordCount(currencyCache_) == 0) return;
        currencyCache_->setSort("FNumber");
    }
    // Needed besides the check above: an empty clone stays in the cache, and the next call skips
    // the loading block. A nullptr is asked for again instead.
    if (recordCount(currencyCache_) == 0) return;
    fillNow(*myNameList_, *currencyCache_, picDefault);
    myNameList_->show();
}

void GLNameList::listItemClasses() {
    if (!textBox_ || !wordBeforeCaret(false).empty()) return;
    if (!itemClassCache_) {
        itemClassCache_ = cloneOfSet("ItemClassSet");
        if (recordCount(itemClassCache_) == 0) return;
        itemClassCache_->setSort("FNumber");
    }
    if (recordCount(itemClassCache_) == 0) return;
    fillNow(*myNameList_, *itemClassCache_, picDefault);
    myNameList_->show();
}

namespace {

// A name search of a cached set filled at once; the set is whole and in
// number order again afterwards.
bool searchNames(glnamelist::PopupList& popup, std::shared_ptr<ado::Recordset>& cache, const char* set,
                 const std::string& text, const Variant& picture) {
    // The result is false only when the set has records and none matches. A missing or empty set
    // gives true, so the callers then show no notice.
    if (!cache) {
        cache = cloneOfSet(set);
        if (recordCount(cache) == 0) return true;
    }
    if (recordCount(cache) == 0) return true;
    cache->setFilter(Variant(filterContaining("FName", text)));
    if (cache->recordCount() == 0) {
        cache->setFilter(Variant(""));
        return false;
    }
    // The rows must be written while the filter and the name order hold; restoring the set before
    // fillNow would list every record.
    cache->setSort("FName");
    fillNow(popup, *cache, picture);
    cache->setFilter(Variant(""));
    cache->moveFirst();
    cache->setSort("FNumber");
    popup.showLocation();
    return true;
}

}  // namespace

void GLNameList::searchCurrencies() {
    if (!textBox_) return;
    const std::string text = wholeText();
    if (text.empty()) return;
    // The cache is passed by reference, so a set first loaded by this search also serves
    // listCurrencies later.
    if (!searchNames(*myNameList_, currencyCache_, "CurrencySet", text, picDefault))
        glnamelist::tellNothingFound(kNoCurrency, text);
}

void GLNameList::searchItemClasses() {
    if (!textBox_) return;
    const std::string text = wholeText();
    if (text.empty()) return;
    if (!searchNames(*myNameList_, itemClassCache_, "ItemClassSet", text, picDefault))
        glnamelist::tellNothingFound(kNoRecord, text);
}

}  // namespace ZarGLNameListLib
