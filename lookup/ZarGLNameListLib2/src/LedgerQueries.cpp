// The queries of the list types the host's general-ledger objects serve:
// accounts, currencies, item classes, auxiliary data, units and the records
// of class templates.
#include "ZarGLNameListLib2/GLNameList.h"

#include "GLNameListShared/ListTypes.h"
#include "GLNameListShared/PopupList.h"
#include "Queries.h"
#include "QueryCache.h"
#include "sqltext/SqlText.h"

namespace ZarGLNameListLib2 {

using automation::Variant;

namespace {

// The clone gives each query its own filter, sort and position, so narrowing it to the typed text
// leaves the host's recordset as it was. The result is null when the Recordset property yields no
// recordset.
std::shared_ptr<ado::Recordset> cloneOf(const Variant& set) {
    auto rs = asRecordset(automation::objectOf(set).get("Recordset"));
    return rs ? rs->clone() : nullptr;
}

}  // namespace

// Rows written at once: number and name of each record, the picture by number.
void GLNameList::showNamesFound(const automation::ObjectPtr& recordset, const char* sort, Call call) {
    // The recordset must hold at least one record, because moveFirst() fails on an empty one. The
    // four callers return on a zero count before they come here.
    auto rs = asRecordset(recordset);
    if (sort) rs->setSort(sort);
    int32_t n = rs->recordCount();
    auto& popup = *myNameList_;
    popup.setUp({2, 1, std::nullopt, n});
    rs->moveFirst();
    // Popup rows count from 1 while the recordset moves along in step. The eof() test ends the
    // loop if the set runs out before the n rows announced to setUp().
    for (int32_t i = 1; i <= n && !rs->eof(); ++i, rs->moveNext()) {
        std::string number = fieldText(*rs, "FNumber");
        popup.setText(i, 1, number);
        popup.setText(i, 2, fieldText(*rs, "FName"));
        // A number without a picture of its own gets the default of the list type, so no row is
        // left blank.
        Variant p = picture(number);
        popup.setPicture(i, p.isNothing() ? picDefault_ : p);
    }
    if (call == Call::Show) popup.show();
    else popup.showLocation();
}

void GLNameList::listAccounts() {
    if (attachedWindow_ == 0) return;
    const std::string t = wholeText();
    const std::string key = cacheKey();
    std::shared_ptr<ado::Recordset> rs;
    // The account list is whole: one of at least TopN accounts is kept.
    if (const auto* entry = queryCache_->find(key); entry && recordCount(asRecordset(entry->recordset)) >= topN_)
        rs = asRecordset(entry->recordset);
    if (!rs) {
        auto set = automation::CreateObject("ZarCorvGL.AccountSet");
        set->let("ListOptions", int16_t{2});
        set->let("Sort", "FNumber");
        set->let("DataAuthority", int16_t{0});
        set->let("Filter", filter_);
        set->call("Refresh");
        rs = cloneOf(Variant(set));
        // No text is recorded with the entry, because the typed text plays no part in this query.
        // That lets one stored set serve whatever is typed next under the same key.
        queryCache_->store(key, {rs, std::nullopt, "FNumber"});
    }
    currentList_ = rs;
    // The cache and currentList_ share this recordset, so the filter is set anew on each call. It
    // replaces the earlier one: after "10" and then "20" the rows are those containing "20", not
    // those containing both.
    rs->setFilter(Variant(t.empty() ? std::string(" FDetail=1 ") : " FDetail=1 AND " + filterContaining("FNumber", t)));
    if (int32_t n = rs->recordCount(); n > 0) showOnRequest(2, 1, n, Call::Show);
}

void GLNameList::searchAccounts() {
    if (attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    auto rs = cloneOf(glData().get("AccountSet"));
    if (recordCount(rs) == 0) return;
    rs->setFilter(Variant("FDetail <> 0 And " + filterContaining("FName", t)));
    // The helper code is tried when no name matches. This filter replaces the one on FName, so the
    // two kinds of match are not mixed in one list.
    if (rs->recordCount() == 0) rs->setFilter(Variant("FDetail <> 0 And " + filterContaining("FHelperCode", t)));
    if (rs->recordCount() == 0) return;
    rs->setSort("FNumber");
    // Assigned after the last early return, so a search that finds nothing leaves the previous
    // list in place for the popup's row requests.
    currentList_ = rs;
    showOnRequest(2, 1, rs->recordCount(), Call::ShowLocation);
}

void GLNameList::listCurrencies() {
    if (attachedWindow_ == 0) return;
    wholeText();
    glData().let("DeleteOptions", false);
    auto rs = cloneOf(glData().get("CurrencySet"));
    if (recordCount(rs) == 0) return;
    // The typed text does not narrow this list: all the currencies of the set are shown, in number
    // order.
    showNamesFound(rs, "FNumber", Call::Show);
}

void GLNameList::searchCurrencies() {
    if (attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    auto rs = cloneOf(glData().get("CurrencySet"));
    if (recordCount(rs) == 0) return;
    rs->setFilter(Variant(filterContaining("FName", t)));
    if (rs->recordCount() == 0) return;
    showNamesFound(rs, "FName", Call::ShowLocation);
}

void GLNameList::listItemClasses() {
    if (attachedWindow_ == 0) return;
    if (!wholeText().empty()) return;  // the item classes open only for an empty box
    auto rs = cloneOf(glData().get("ItemClassSet"));
    if (recordCount(rs) == 0) return;
    // A null sort leaves the records in the order the host's set gives them.
    showNamesFound(rs, nullptr, Call::Show);
}

void GLNameList::searchItemClasses() {
    if (attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    auto rs = cloneOf(glData().get("ItemClassSet"));
    if (recordCount(rs) == 0) return;
    rs->setFilter(Variant(filterContaining("FName", t)));
    if (rs->recordCount() == 0) return;
    showNamesFound(rs, "FName", Call::ShowLocation);
}

void GLNameList::listSubMessages() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = wholeText();
    // This has to come before filter_ is handed to the set below, or the query would run without
    // the restriction.
    if (lookUpClassId_ == 36) setFilter("FFixed=0");  // only the free entries
    auto set = automation::CreateObject("ZarCorvGL.SubMesSet");
    set->let("TypeID", lookUpClassId_);
    set->let("ListOptions", int16_t{0});
    set->let("Sort", "FID");
    set->let("Filter", filter_);
    set->call("Refresh");
    auto rs = cloneOf(Variant(set));
    // Narrowing happens on the clone after the fetch, and an empty box keeps all the entries the
    // query returned.
    if (!t.empty()) rs->setFilter(Variant(filterContaining("FNumber", t, "%")));
    if (int32_t n = recordCount(rs); n > 0) {
        currentList_ = rs;
        showOnRequest(2, 1, n, Call::Show);
    }
}

void GLNameList::searchSubMessages() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    // The host may answer with something that is not an object, or with Nothing. Both end the
    // search quietly, since cloneOf() needs a real object to read from.
    Variant set = glData().call("SubMesSet", lookUpClassId_);
    if (!set.isObject() || set.isNothing()) return;
    auto rs = cloneOf(set);
    if (recordCount(rs) == 0) return;
    rs->setFilter(Variant(filterContaining("FName", t)));
    if (rs->recordCount() == 0) return;
    rs->setSort("FName");
    currentList_ = rs;
    showOnRequest(2, 1, rs->recordCount(), Call::ShowLocation);
}

// Units of the group, those whose name contains `containing` (letter case
// counts) when it is given; rows written at once and sorted by number.
void GLNameList::showUnits(const automation::ObjectPtr& units, const std::string& containing, Call call) {
    auto pictureOf = [this](const std::string& number) {
        Variant p = picture(number);
        return p.isNothing() ? picDefault_ : p;
    };
    // The last argument is true for ShowLocation and false for Show, so a further value of Call
    // would count as ShowLocation here.
    glnamelist::showUnits(*myNameList_, units, containing, pictureOf, call != Call::Show);
}

void GLNameList::listUnits() {
    if (unitGroupId_ == 0 || attachedWindow_ == 0) return;
    wholeText();
    // The list takes the units that meet this condition, while searchUnits() asks for the group
    // without one and so can find units that are not listed here.
    Variant units = glData().call("UnitSet", unitGroupId_, "FConversation=1");
    if (!units.isObject() || units.isNothing() || automation::objectOf(units).get("Count").toLong() == 0) return;
    showUnits(units.toObject(), {}, Call::Show);
}

void GLNameList::searchUnits() {
    if (unitGroupId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = trimmedText();
    if (t.empty()) return;
    Variant units = glData().call("UnitSet", unitGroupId_);
    if (!units.isObject() || units.isNothing() || automation::objectOf(units).get("Count").toLong() == 0) return;
    showUnits(units.toObject(), t, Call::ShowLocation);
}

void GLNameList::listClassRecords() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = wholeText();
    const std::string key = cacheKey();
    std::shared_ptr<ado::Recordset> rs;
    // A stored set is reused for the same text, letter case aside: one fetched for "ab" serves
    // "AB", but "abc" is asked anew, since the cut at TopN may have dropped records that match it.
    // An empty box goes to the database each time.
    if (const auto* entry = queryCache_->find(key); entry && !t.empty() && QueryCache::holdsEveryMatch(*entry, t)) {
        rs = asRecordset(entry->recordset);
        rs->setFilter(Variant(""));
        // A stored set without records is given up, so a record added since the fetch can still be
        // found.
        if (rs->recordCount() == 0) rs = nullptr;
    }
    if (!rs) {
        auto source = automation::CreateObject("ZarClassTpl.DataSrv");
        source->let("ClassTypeID", lookUpClassId_);
        std::string table = source->call("ClassType", "FTableName").toString();
        // With "01" typed this reads as the class's table, then .FNumber Like '%01%'. The column
        // carries its table name, and the form's filter is joined on with "and" so that both must
        // hold.
        std::string condition = table + ".FNumber Like " + sqlContaining(t);
        if (!filter_.empty()) condition += " and " + filter_;
        // Both values are passed by reference, so they need variables that outlive the call.
        Variant top(topN_), where(condition);
        rs = asRecordset(source->call("GetNewBaseItemList", true, automation::byRef(top), automation::byRef(where),
                                      table + ".FNumber"));
        // The set is cut at TopN for this text: it serves this text only.
        queryCache_->store(key, {rs, t, ""});
    }
    // The list is replaced even when nothing matches. The popup is then hidden, as it may still
    // show rows of an earlier text.
    currentList_ = rs;
    if (int32_t n = recordCount(rs); n > 0) showOnRequest(2, 1, n, Call::Show);
    else myNameList_->hide();
}

void GLNameList::searchClassRecords() {
    if (lookUpClassId_ == 0 || attachedWindow_ == 0) return;
    const std::string t = wholeText();
    if (t.empty()) return;
    auto source = automation::CreateObject("ZarClassTpl.DataSrv");
    source->let("ClassTypeID", lookUpClassId_);
    std::string table = source->call("ClassType", "FTableName").toString();
    std::string condition = table + ".FName Like " + sqlContaining(t);
    if (!filter_.empty()) condition += " and " + filter_;
    Variant top(topN_), where(condition);
    // Name searches are not cached: each one goes to the database, and like the number list it
    // asks for TopN records at most.
    currentList_ =
        source->call("GetNewBaseItemList", true, automation::byRef(top), automation::byRef(where)).toObject();
    if (int32_t n = recordCount(asRecordset(currentList_)); n > 0) showOnRequest(2, 1, n, Call::ShowLocation);
}

}  // namespace ZarGLNameListLib2
