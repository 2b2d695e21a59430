#pragma once
// A lookup box of the member windows left with a text the clerk typed takes
// the record the text names, by number or name, or refuses the text naming
// the box: it never shows one record while holding another.
//
//   itCardType.onValidate([&](bool& cancel) {
//       cancel = !QelMCBaseData::TypedRecordTaken(itCardType, *host::LookupSources::itemClass(51));
//   });
//   refused = QelMCBaseData::ChosenRecordRefusal(*host::LookupSources::itemClass(51), itCardType.itemId(),
//                                                itCardType.itemName(), itCardType.fieldName());   // in the write
#include <string>

namespace host {
struct LookupSource;
}
namespace ui {
class InputTool;
}

namespace QelMCBaseData {

// True when the box is empty (it then holds no record), shows the record it
// holds (its name or number) and that record, found again by its id, is
// still among the source's, or names a record of the source, which it then
// holds and shows by name; false, the clerk told naming the box and the text
// left as typed, for a text that names none, a name several records share,
// a record held that was deleted or disabled since, or a lookup that failed
// (told by its cause). Reads the logged-in account set.
bool TypedRecordTaken(ui::InputTool& box, const host::LookupSource& source, const std::string& filter = {});

// Inside a write of the member windows, on its own connection: the record
// chosen (`id`, shown as `name`) is still the one chosen, found again by its
// id and, for a record known by its code alone (a card type), still under
// the name it was chosen by. "" when it is; else the refusal naming the
// field (`field`), which the caller tells once the write has ended. Raises
// what the database raises.
std::string ChosenRecordRefusal(const host::LookupSource& source, const std::string& id, const std::string& name,
                                const std::string& field);

}  // namespace QelMCBaseData
