#pragma once
// What the member-card list window and its picker share with their tests:
// the column table of both grids, the conditions of the tree, the quick
// query and the birthday query (filters on the loaded list, never sent to
// the database), and the middle tier of member cards.
#include <memory>
#include <string>
#include <vector>

#include "QelMCBaseData/TypeField.h"
#include "automation/Object.h"

namespace QelMCBaseData {

// The 39 columns of the card list (entry 0 the running number).
const std::vector<TypeFieldSpec>& memberCardFields();

// The tree node's condition: "" for the root, else the card type's
// (byType) or the status's.
std::string nodeCondition(bool root, bool byType, const std::string& tag);

// The quick query's condition for a text without quotes (the caller refuses those).
std::string quickQueryCondition(const std::string& node, const std::string& query, bool fuzzy);

// The birthday query's condition for two "MM-dd" bounds.
std::string birthdayCondition(const std::string& node, const std::string& from, const std::string& to);

// The member-card tier ("QelMMCBaseData.VIPMaintain", BaseNumber 50) from
// the host's factory.
automation::ObjectPtr memberCardTier();

// How a 禁用 (`disabled`) or a 反禁用 of the cards went, as the cards stand
// after it, read through the member-card tier: the one card, or how many are
// so now, and why each other is not (deleted, or set back, by another clerk).
std::string disabledFlagOutcome(automation::Object& tier, const std::vector<std::string>& cards, bool disabled);

}  // namespace QelMCBaseData
