#pragma once
// A box that takes another record by typing (a customer, a department, a
// clerk, a card type, a settlement, an item, a branch, a warehouse) takes
// the record its text names, by number or else by name, or refuses the text
// naming the box: it never shows one record while the save uses another. A
// name several records share names none of them: the number is asked for.
// A record chosen is found again by its id, never by the text the box shows
// (which may be a namesake's name): one deleted or disabled meanwhile is
// refused as such.
// The boxes that take records so are recorded by form and name as they are
// bound, so that a test finds each and types into it what names a record
// and what names none.
//
//   host::bindToRecords(txtCust, "客户");                        // once, as the form is built
//   auto taken = host::takeIntoBox(itSup, &host::AccountSet::openCurrent,   // a lookup box, left or saved
//                                  *host::LookupSources::itemClass(8), "Fsaleway = 'D'");
//   if (!taken.taken()) refuse(host::refusalText(taken, itSup.fieldName(), itSup.text()));
//   auto named = host::namedRecord(accountSet, *host::LookupSources::itemClass(1), typed);
//   if (named.record) ... named.record->itemID() ... else if (named.shared) ... the number asked for
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/LookupResult.h"
#include "host/LookupSource.h"

namespace ado {
class Connection;
}

namespace host {

// What a typed text names among a source's records.
struct NamedRecord {
    std::shared_ptr<LookupItem> record;  // the one record named; null when none or several are
    bool shared = false;                 // a number or name several records share: none is taken
};

// The one record of the source whose number is the text, else the one whose
// name is the text (compared as the database compares text: without regard
// to letter case or trailing blanks), among those meeting `filter` (SQL of
// the calling component, "" none); none for a blank text, and none, `shared`,
// where several have the number, or (no number matching) the name. Read on
// the account set the caller gives; raises what the database raises.
NamedRecord namedRecord(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                        std::string_view text, const std::string& filter = {});

// The record of the source whose id (FItemID) is `id`, among those meeting
// `filter`; nullptr when it is gone or no longer among them (deleted or
// disabled since it was chosen). Raises what the database raises.
std::shared_ptr<LookupItem> recordWithId(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                         std::string_view id, const std::string& filter = {});

// Whether a record found again by its id, known by its code alone (its id
// is its number: a card type), bears another name than the one it was
// chosen by (`heldName`, "" compares none): its code was given to another
// record since, and the one chosen is gone.
bool madeAgainUnderItsCode(const LookupItem& record, std::string_view heldName);

// "【客户】“不存在客户”不是已有的记录：请输入它的代码或名称，或从列表中选择。" in the user's language.
std::string unknownRecordText(std::string_view field, std::string_view typed);
// "【客户】“城南小区物业”是多条记录共有的名称：请输入它的代码，或从列表中选择。"
std::string sharedNameText(std::string_view field, std::string_view typed);
// "【承租人】“金鑫珠宝”已被删除或禁用，不能再使用：请重新选择。"
std::string goneRecordText(std::string_view field, std::string_view shown);

// What a lookup box takes as it is left, or checked again before a save:
// while it shows the record it holds (`showsHeld`: its text is that record's
// name or number), that record, found again by its id, never by the text;
// else the record its text names. A blank text takes none. A record known by
// its code alone (its id is its number: a card type) is the one held only
// while it bears the name it was chosen by (`heldName`, "" compares none):
// under another, the one chosen is gone and another was made under its code.
struct TakenRecord {
    enum class Outcome {
        Blank,      // no text: no record
        Held,       // the record held, still among the source's
        Named,      // the record the text names
        NoneNamed,  // a text that names none
        Shared,     // a number or name several records share
        Gone,       // the record held was deleted or disabled since it was chosen
    };
    Outcome outcome = Outcome::Blank;
    std::shared_ptr<LookupItem> record;  // Held, Named
    bool taken() const { return outcome == Outcome::Blank || outcome == Outcome::Held || outcome == Outcome::Named; }
};
TakenRecord recordTaken(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                        std::string_view text, std::string_view heldId, bool showsHeld, const std::string& filter = {},
                        std::string_view heldName = {});
// The refusal of what a box did not take, naming the field ("" for one taken).
std::string refusalText(const TakenRecord& taken, std::string_view field, std::string_view text);
// What a box shows for a record it holds that is gone (deleted since it was
// stored): "（已删除）" in the user's language. A save that leaves the box as
// it is writes nothing of it.
std::string goneRecordMark();
// A record's id as a box holds it: "" and "0" hold none.
bool holdsRecord(std::string_view id);
// Whether a box's text shows a record's name or number (`shown`, not blank),
// blanks aside.
bool showsRecord(std::string_view text, std::string_view shown);

// A box that takes a record by typing, by the names of its form and of
// itself ("txtCust", "InputTool(2)"), what it takes ("客户") and the field
// its refusals name.
struct ReferenceBox {
    std::string form;
    std::string box;
    std::string what;
    std::string field;
    auto operator<=>(const ReferenceBox&) const = default;
};

// The boxes bound so far in this process, each once, in the order bound.
std::vector<ReferenceBox> boxesTakingRecords();
void rememberBoxTakingRecords(ReferenceBox box);

// What a lookup box (ItemID, ItemNumber and ItemName, the name shown)
// takes as it is left or checked before a save (recordTaken): a record
// named is taken into the box, which then shows its name; a blank box holds
// none; a refusal leaves the box as it is. Raises what the database raises.
// `accountSet` opens the account set, asked only for a text that is not blank.
template <class Box, class OpenAccountSet>
TakenRecord takeIntoBox(Box& box, OpenAccountSet&& accountSet, const LookupSource& source,
                        const std::string& filter = {}) {
    const std::string text = box.text();
    TakenRecord taken;
    if (text.find_first_not_of(' ') != std::string::npos)
        taken = recordTaken(accountSet(), source, text, box.itemId(),
                            showsRecord(text, box.itemName()) || showsRecord(text, box.itemNumber()), filter,
                            box.itemName());
    if (taken.outcome == TakenRecord::Outcome::Blank) {
        box.setItemId("0");
        box.setItemNumber("");
        box.setItemName("");
    } else if (taken.outcome == TakenRecord::Outcome::Named) {
        box.setItemId(taken.record->itemID().textOrEmpty());
        box.setItemNumber(taken.record->number());
        box.setItemName(taken.record->name());
        box.setText(taken.record->name());
    }
    return taken;
}

template <class Box>
void bindToRecords(Box& box, std::string_view what) {
    rememberBoxTakingRecords(
        {box.form() ? box.form()->name() : std::string(), box.displayName(), std::string(what), box.fieldName()});
}

}  // namespace host
