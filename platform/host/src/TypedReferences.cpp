/*
 * Resolves what a user typed or kept in a record field to one row of a lookup source, and words
 * the refusal when that fails. recordTaken decides: a field still showing its held record is
 * looked up by id, other text by number and then by name. Every lookup goes through onlyRowWith,
 * which accepts a row only as the sole match. Separately, a process-wide list behind a mutex
 * remembers the boxes that take records.
 */
#include "host/TypedReferences.h"

#include <algorithm>
#include <mutex>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/AccountSet.h"
#include "host/Language.h"
#include "host/LookupQueries.h"

namespace host {

namespace {

struct ReferenceBoxes {
    std::mutex mutex;
    std::vector<ReferenceBox> boxes;
};

ReferenceBoxes& referenceBoxes() {
    static ReferenceBoxes bound;
    return bound;
}

// Trims spaces only: "  A 1 " gives "A 1", and nothing but blanks gives an empty string.
std::string withoutBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The one row of the source whose column holds the text; none, shared,
// where several do.
NamedRecord onlyRowWith(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                        const char* column, const std::string& text, const std::string& filter) {
    // The source's query becomes a subquery, so the conditions apply to its result columns. The
    // filter is spliced in as SQL and brings no parameters of its own.
    std::string sql = "select * from (" + source.query + ") v where " + column + " = ?";
    if (!filter.empty()) sql += " and (" + filter + ")";
    // Placeholders are positional: the source's own stand first in the text, so the searched value
    // goes last.
    std::vector<sqldb::Value> params = source.params;
    params.emplace_back(text);
    auto rows = lastResultRecordset(accountSet, sql, params);
    if (!rows || rows->state() == 0 || rows->eof()) return {};
    auto found = itemOfRow(*rows);
    rows->moveNext();
    if (!rows->eof()) return {nullptr, true};
    return {found, false};
}

}  // namespace

// A record known by its code alone (its id is its number: a card type) is
// the one chosen only while it bears the name it was chosen by: under
// another name, its code was given to another record since (the one chosen
// deleted and another made under its code).
bool madeAgainUnderItsCode(const LookupItem& record, std::string_view heldName) {
    // With id and number both "07", the held name "Gold" against a record now called "Silver"
    // gives true. With id "512" and number "07" it is a mere rename and gives false, as does an
    // empty held name.
    const std::string name = withoutBlanks(heldName);
    return !name.empty() && withoutBlanks(record.itemID().textOrEmpty()) == withoutBlanks(record.number()) &&
           withoutBlanks(record.name()) != name;
}

// The name is tried only when no row has the number; several rows with that number end the search
// as shared.
NamedRecord namedRecord(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                        std::string_view text, const std::string& filter) {
    const std::string typed = withoutBlanks(text);
    if (typed.empty()) return {};
    auto byNumber = onlyRowWith(accountSet, source, "FNumber", typed, filter);
    if (byNumber.record || byNumber.shared) return byNumber;
    return onlyRowWith(accountSet, source, "FName", typed, filter);
}

// The shared flag is dropped here: an id found on several rows gives null, just like one found on
// none.
std::shared_ptr<LookupItem> recordWithId(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                         std::string_view id, const std::string& filter) {
    const std::string held = withoutBlanks(id);
    if (held.empty()) return nullptr;
    return onlyRowWith(accountSet, source, "FItemID", held, filter).record;
}

std::string unknownRecordText(std::string_view field, std::string_view typed) {
    return translate("【{}】“{}”不是已有的记录：请输入它的代码或名称，或从列表中选择。",
                     {std::string(field), std::string(typed)});
}

std::string sharedNameText(std::string_view field, std::string_view typed) {
    return translate("【{}】“{}”是多条记录共有的名称：请输入它的代码，或从列表中选择。",
                     {std::string(field), std::string(typed)});
}

std::string goneRecordText(std::string_view field, std::string_view shown) {
    return translate("【{}】“{}”已被删除或禁用，不能再使用：请重新选择。", {std::string(field), std::string(shown)});
}

std::string goneRecordMark() { return translate("（已删除）"); }

// An id of "0" counts as no record, so recordTaken then goes by the text instead.
bool holdsRecord(std::string_view id) {
    const std::string held = withoutBlanks(id);
    return !held.empty() && held != "0";
}

bool showsRecord(std::string_view text, std::string_view shown) {
    const std::string name = withoutBlanks(shown);
    return !name.empty() && withoutBlanks(text) == name;
}

TakenRecord recordTaken(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                        std::string_view text, std::string_view heldId, bool showsHeld, const std::string& filter,
                        std::string_view heldName) {
    using Outcome = TakenRecord::Outcome;
    if (withoutBlanks(text).empty()) return {};
    if (showsHeld && holdsRecord(heldId)) {
        // Its id, never the text: the name shown may be a namesake's too.
        auto held = recordWithId(accountSet, source, heldId, filter);
        if (held && !madeAgainUnderItsCode(*held, heldName)) return {Outcome::Held, held};
        // Gone also covers a held record that the filter no longer admits. The text is not tried
        // as a fallback, since it could pick a namesake.
        return {Outcome::Gone, nullptr};
    }
    auto named = namedRecord(accountSet, source, text, filter);
    if (named.record) return {Outcome::Named, named.record};
    return {named.shared ? Outcome::Shared : Outcome::NoneNamed, nullptr};
}

std::string refusalText(const TakenRecord& taken, std::string_view field, std::string_view text) {
    const std::string typed = withoutBlanks(text);
    switch (taken.outcome) {
        case TakenRecord::Outcome::NoneNamed: return unknownRecordText(field, typed);
        case TakenRecord::Outcome::Shared: return sharedNameText(field, typed);
        case TakenRecord::Outcome::Gone: return goneRecordText(field, typed);
        // Held and Named refuse nothing, so their text is empty.
        default: return {};
    }
}

std::vector<ReferenceBox> boxesTakingRecords() {
    auto& bound = referenceBoxes();
    std::lock_guard lock(bound.mutex);
    // A copy, so the caller can walk the list without holding the lock.
    return bound.boxes;
}

void rememberBoxTakingRecords(ReferenceBox box) {
    auto& bound = referenceBoxes();
    std::lock_guard lock(bound.mutex);
    if (std::find(bound.boxes.begin(), bound.boxes.end(), box) == bound.boxes.end())
        bound.boxes.push_back(std::move(box));
}

}  // namespace host
