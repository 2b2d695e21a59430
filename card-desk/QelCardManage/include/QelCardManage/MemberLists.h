#pragma once
// The card windows' wrappers around the member-card middle tier: card lists
// (QelMMCBaseData.VIPMaintain, entity 50 cards, 51 card types), the card
// password check, and the packing of a gift grid for its save.
//
//   auto cards = QelCardManage::GetVipList(50, "FCardId=" + SqlString(typed), "", true);
//   if (!cards) return;                       // the tier's error was reported
//   auto rs = QelCardManage::GetVipRecordset(50, filter, "FCardId", false);
//   bool ok = QelCardManage::CheckCardPassword(Variant(card), typedPassword);
//
// The filter and order are SQL of the caller: outside text goes in through
// SqlString. The list procedures never raise: a failure of the tier is shown
// through the notice service's error report and answers nullptr (or "").
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Vector;
}
namespace ui {
class SpreadGrid;
}

namespace QelCardManage {

// True when the card has exactly this password (none counts as empty). The
// password goes to the tier as typed (the tier quotes it). False without a
// question for an unset card id (Empty or 0). Errors of the tier reach the
// caller.
bool CheckCardPassword(const automation::Variant& cardId, const std::string& password);

// The list: a lumo::Vector of record dictionaries (package) or the recordset;
// nullptr when the tier gives none or fails.
automation::ObjectPtr GetVipList(int32_t baseNumber, const std::string& filter, const std::string& order, bool package);
// The list as a recordset; a new empty one when the tier gives none; nullptr on error.
std::shared_ptr<ado::Recordset> GetVipRecordset(int32_t baseNumber, const std::string& filter, const std::string& order,
                                                bool package);
// The list's SQL; "" on error.
std::string GetVipListSql(int32_t baseNumber, const std::string& filter, const std::string& order, bool package);

// The gift save package: item 1 a vector of one record dictionary per grid
// row (the columns whose DataField is the save marker "S", under their
// ColId: number cells as numbers, combo cells as their index, others as
// text), item 2 the table description ("Table" T_Pos_VipGift, "PKColCount"
// 3, "PKCOL1".."PKCOL3" FItemId, FCardType, FBranchID) for mode 1 with flag
// 1, else an empty dictionary. A cell that cannot be read raises its error
// (13 for a combo cell without a choice's number).
void GetGiftSaveInfo(int32_t mode, ui::SpreadGrid& grid, int16_t flag, std::shared_ptr<lumo::Vector>& package);

}  // namespace QelCardManage
