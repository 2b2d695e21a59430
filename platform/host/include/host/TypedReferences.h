#pragma once
// A box that takes another record by typing (a customer, a department, a
// clerk, a card type, a settlement, an item, a branch, a warehouse) takes
// the record its text names, by number or else by name, or refuses the text
// naming the box: it never shows one record while the save uses another.
// The boxes that take records so are recorded by form and name as they are
// bound, so that a test finds each and types into it what names a record
// and what names none.
//
//   host::bindToRecords(txtCust, "客户");                        // once, as the form is built
//   if (!host::takeRecordNamed(itSup, accountSet, *host::LookupSources::itemClass(8), "Fsaleway = 'D'"))
//       refuse(host::unknownRecordText(itSup.fieldName(), itSup.text()));   // a lookup box
//   auto source = host::LookupSources::itemClass(1);
//   if (auto customer = host::recordNamed(accountSet, *source, typed)) ... customer->itemID() ...
//   else refuse(host::unknownRecordText(txtCust.fieldName(), typed));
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

// The one record of the source whose number is the text, else the one whose
// name is the text (compared as the database compares text: without regard
// to letter case or trailing blanks), among those meeting `filter` (SQL of
// the calling component, "" none); nullptr when none is, when several share
// the name, and for a blank text. Read on the account set the caller gives;
// raises what the database raises.
std::shared_ptr<LookupItem> recordNamed(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                        std::string_view text, const std::string& filter = {});

// The record of the source whose id (FItemID) is `id`, among those meeting
// `filter`; nullptr when it is gone or no longer among them (deleted or
// disabled since it was chosen). Raises what the database raises.
std::shared_ptr<LookupItem> recordWithId(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                         std::string_view id, const std::string& filter = {});

// "【客户】“不存在客户”不是已有的记录：请输入它的代码或名称，或从列表中选择。" in the user's language.
std::string unknownRecordText(std::string_view field, std::string_view typed);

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

// Takes the record a lookup box's typed text names into the box (its
// ItemID, ItemNumber and ItemName, the name shown): the record taken, or
// nullptr, the box left as typed, for a text that names none. Raises what
// recordNamed raises.
template <class Box>
std::shared_ptr<LookupItem> takeRecordNamed(Box& box, const std::shared_ptr<ado::Connection>& accountSet,
                                            const LookupSource& source, const std::string& filter = {}) {
    auto record = recordNamed(accountSet, source, box.text(), filter);
    if (!record) return nullptr;
    box.setItemId(record->itemID().textOrEmpty());
    box.setItemNumber(record->number());
    box.setItemName(record->name());
    box.setText(record->name());
    return record;
}

template <class Box>
void bindToRecords(Box& box, std::string_view what) {
    rememberBoxTakingRecords(
        {box.form() ? box.form()->name() : std::string(), box.displayName(), std::string(what), box.fieldName()});
}

}  // namespace host
