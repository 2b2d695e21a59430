#pragma once
// The key list that callers hand to SetItemDeleted: quoted keys separated by
// commas, as SQL writes them ('01','02', 'O''NEIL'). Read into the keys
// themselves, so that each goes back into SQL through the quoting helper;
// anything else in the text (an unquoted word, a statement) refuses the list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QelMMCBaseData {

// The keys, or nothing when the text is not such a list (an empty list included).
std::optional<std::vector<std::string>> parseQuotedKeyList(std::string_view text);

}  // namespace QelMMCBaseData
