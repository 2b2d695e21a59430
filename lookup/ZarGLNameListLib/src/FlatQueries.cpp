// Unit groups, units, voucher explanations and settle types of the older
// list: flat lists, loaded once, whose rows are written at once.
#include "GLNameListShared/ListTypes.h"
#include "GLNameListShared/PopupList.h"
#include "GLNameListShared/SearchNotice.h"
#include "Queries.h"
#include "ZarGLNameListLib/GLNameList.h"
#include "vb/Strings.h"

namespace ZarGLNameListLib {

using automation::Variant;

namespace {

// Gives nullptr for a value that holds no recordset; cachedCopy treats that like an empty set.
std::shared_ptr<ado::Recordset> cloneOf(const Variant& recordset) {
    auto rs = asRecordset(recordset);
    return rs ? rs->clone() : nullptr;
}

}  // namespace

// A cached flat list, loaded once from the data object's set and sorted by
// number then; nullptr while the host has none.
std::shared_ptr<ado::Recordset> GLNameList::cachedCopy(const char* set, std::shared_ptr<ado::Recordset>& cache,
                                                       bool viaRecordset) {
    if (!cache) {
        Variant source = glData().get(set);
        // Some sets are objects with a Recordset property; with viaRecordset false, as for
        // "VchExpSet", the value itself is the recordset.
        auto copy = cloneOf(viaRecordset ? automation::objectOf(source).get("Recordset") : source);
        // Nothing is cached for a missing or empty set, so the next call asks the host again.
        if (recordCount(copy) == 0) return nullptr;
        copy->setSort("FNumber");
        // Stored only after the sort, so an error raised on the way leaves the cache empty and the
        // load is tried again.
        cache = copy;
    }
    return cache;
}

// Every record of `rs` (under its filter) written at once, in its order.
void GLNameList::listFlat(const std::shared_ptr<ado::Recordset>& rs, int32_t cols, const char* col0, const char* col1,
                          const char* col2, bool byLocation, bool setBoundCol2) {
    auto& popup = *myNameList_;
    rs->moveFirst();
    int32_t n = rs->recordCount();
    // cols does not count column 0: settle types pass 2 and yet fill columns 0, 1 and 2. The
    // second bound column is set only when setBoundCol2 asks for it.
    popup.setUp({cols, 1, setBoundCol2 ? std::optional<int32_t>(2) : std::nullopt, n});
    for (int32_t r = 1; r <= n && !rs->eof(); ++r, rs->moveNext()) {
        if (col0) popup.setText(r, 0, fieldText(*rs, col0));
        popup.setText(r, 1, fieldText(*rs, col1));
        if (col2) popup.setText(r, 2, fieldText(*rs, col2));
        popup.setPicture(r, picDefault);
    }
    if (byLocation) popup.showLocation();
    else popup.show();
}

void GLNameList::listUnitGroups() {
    if (!textBox_ || !wordBeforeCaret(false).empty()) return;
    if (auto list = cachedCopy("UnitGroupSet", unitGroupList_, true))
        listFlat(list, 1, nullptr, "FName", nullptr, false, false);
}

void GLNameList::searchUnitGroups() {
    if (!textBox_) return;
    const std::string text = wholeText();
    auto list = cachedCopy("UnitGroupSet", unitGroupList_, true);
    if (text.empty() || !list) return;
    list->setFilter(Variant(filterContaining("FName", text)));
    // Remembered here because the count after the filter is cleared would be that of the whole
    // list.
    bool found = list->recordCount() > 0;
    if (found) {
        list->setSort("FName");
        auto& popup = *myNameList_;
        list->moveFirst();
        int32_t n = list->recordCount();
        popup.setUp({1, 1, std::nullopt, n});
        for (int32_t r = 1; r <= n && !list->eof(); ++r, list->moveNext()) {
            popup.setText(r, 1, fieldText(*list, "FName"));
            popup.setPicture(r, picDefault);
        }
    }
    // Runs for a hit and a miss alike: listUnitGroups shares this recordset and relies on it being
    // unfiltered and in number order. Without hits the search ends with no notice.
    list->setFilter(Variant(""));
    list->moveFirst();
    list->setSort("FNumber");
    if (found) myNameList_->showLocation();
}

// The units of the group, those whose name contains `containing` (letter
// case counts) when it is given, written at once and sorted by number.
void GLNameList::listUnitsOf(const automation::ObjectPtr& units, const std::string& containing, bool byLocation) {
    // Every unit gets the default picture, whatever argument the callback is given.
    glnamelist::showUnits(
        *myNameList_, units, containing, [this](const std::string&) { return picDefault; }, byLocation);
}

namespace {

automation::ObjectPtr unitsOf(std::map<std::string, automation::ObjectPtr>& lists, int32_t group) {
    const std::string k = std::to_string(group);
    // One entry per group, so group 2 is fetched once under the key "2". A null answer is kept too
    // and not asked for again, while an error raised by the call leaves no entry, since the right
    // side is evaluated first.
    if (!lists.contains(k)) lists[k] = glData().call("UnitSet", group).toObject();
    return lists[k];
}

}  // namespace

void GLNameList::listUnits() {
    // Group 0 opens no list, and the host is not asked for it.
    if (!textBox_ || unitGroupID == 0 || !wordBeforeCaret(false).empty()) return;
    auto units = unitsOf(unitLists_, unitGroupID);
    if (!units || units->get("Count").toLong() == 0) return;
    listUnitsOf(units, {}, false);
}

void GLNameList::searchUnits() {
    if (!textBox_ || unitGroupID == 0) return;
    const std::string text = wholeText();
    if (text.empty()) return;
    auto units = unitsOf(unitLists_, unitGroupID);
    if (!units || units->get("Count").toLong() == 0) return;
    // Unlike the recordset searches, this one sets no filter on the cached units; the text goes
    // along to showUnits, so there is nothing to restore.
    listUnitsOf(units, text, true);
}

void GLNameList::listExplanations() {
    if (!textBox_) return;
    auto list = cachedCopy("VchExpSet", explanationList_, false);  // loaded before the word is read
    // A word made of blanks counts as empty here, so the list still opens; the other lists of this
    // kind test the word untrimmed.
    if (!list || !vb::Trim(wordBeforeCaret(false)).empty()) return;
    listFlat(list, 2, nullptr, "FNumber", "FExplanation", false, false);
}

void GLNameList::searchExplanations() {
    if (!textBox_) return;
    const std::string text = wholeText();
    auto list = cachedCopy("VchExpSet", explanationList_, false);
    if (text.empty() || !list) return;
    list->setFilter(Variant(filterContaining("FExplanation", text)));
    if (list->recordCount() == 0) {
        // Cleared before the notice, so the shared list is whole again on this way out as well.
        list->setFilter(Variant(""));
        glnamelist::tellNothingFound(kNoExplanation, text);
        return;
    }
    // Rows come in the order of their text, though the number stays in column 1, the bound one.
    list->setSort("FExplanation");
    auto& popup = *myNameList_;
    list->moveFirst();
    int32_t n = list->recordCount();
    popup.setUp({2, 1, std::nullopt, n});
    for (int32_t r = 1; r <= n && !list->eof(); ++r, list->moveNext()) {
        popup.setText(r, 1, fieldText(*list, "FNumber"));
        popup.setText(r, 2, fieldText(*list, "FExplanation"));
        popup.setPicture(r, picDefault);
    }
    // listExplanations writes this same recordset without setting a filter or sort of its own, so
    // both are put back once the rows are written.
    list->setFilter(Variant(""));
    list->setSort("FNumber");
    popup.showLocation();
}

void GLNameList::listSettleTypes() {
    if (!textBox_ || !wordBeforeCaret(false).empty()) return;
    // The item's id goes into column 0, number and name into columns 1 and 2, and column 2 becomes
    // the second bound column; no other caller of listFlat here asks for that.
    if (auto list = cachedCopy("SettTypeSet", settleTypeList_, true))
        listFlat(list, 2, "FItemID", "FNumber", "FName", false, true);
}

}  // namespace ZarGLNameListLib
