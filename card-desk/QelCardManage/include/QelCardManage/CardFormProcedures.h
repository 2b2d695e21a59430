#pragma once
// Small procedures the card windows share: the member-card and card-type
// pickers, look-ups of a card type's name, a warehouse's name, one card-type
// column by card or mobile number and one setting, and the ladder that turns
// points into stored value.
//
//   auto ladder = QelCardManage::GetPointToAmt("01", 2350);
//   double used = ladder->item("UsedPoint").toDouble();       // 2300
//   auto amt = ladder->item("StoredAmt");                     // "33.00", or the number 0
//   auto saving = QelCardManage::GetCardTypeValue(card, "FSavingFlag");
//
// Every value joined into SQL goes through SqlString; a column name must be
// one plain name (error 5 otherwise), a warehouse id a number.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace lumo {
class Dictionary;
}

namespace QelCardManage {

// The picker of member cards (50) or card types (51) of the member-card
// library, modal; its ReturnCollection, or nullptr (any other class, or no
// choice object). Errors of the picker reach the caller.
automation::ObjectPtr ShowMCPicker(int32_t itemClass, const std::string& searchText, bool multiSel,
                                   const std::string& filter);

// The card type's name; "" when there is none. Database errors reach the caller.
std::string GetVipTypeName(const std::string& typeId);
// The warehouse's name; "" when there is none. A failure (an id that is no
// number included) is reported through the notice service and answers "".
std::string GetStockName(const std::string& stockId);
// UsedPoint (points consumed) and StoredAmt (two-decimal text, or the number
// 0 when no step applied). A failure raises: the query's, a step of 0
// points (error 11), points beyond what the figures hold.
std::shared_ptr<lumo::Dictionary> GetPointToAmt(const std::string& typeId, double points);
// A column of the card's type, found by card or mobile number, as text; ""
// when there is no such card. Error 5 for a column that is no plain name.
std::string GetCardTypeValue(const std::string& cardOrMobile, const std::string& column);
// A setting of t_systemprofile as text; "" when there is none.
std::string GetProfileValue(const std::string& category, const std::string& key);

}  // namespace QelCardManage
