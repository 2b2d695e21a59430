#pragma once
// A change the card desk makes to a member card: reported lost, restored,
// voided, extended, its password set. The member tier's UpdateMCInfo "4"
// writes it on the shop's copy with its log line; at a branch sharing cards
// head office changes its own copy the same way, in one save with the shop's.
//
// Where head office answers, head office decides (HeadOfficeDecision.h):
// inside its own write it checks its row as that write sees it (the card
// there, its status still the one the desk read and one the operation
// allows, the end of its validity still the one an extension counts from)
// and changes it; the shop's copy takes head office's figures and status
// first, the tier's change follows, and the shop commits only once head
// office has. A refusal there is raised with its message and leaves nothing
// at either side, the shop's copy then showing the card as head office
// holds it. Where head office does not answer (or cannot take the change),
// the shop's change stands and head office's waits in the queue
// (HeadOfficeQueue.h), sent after the save.
//
//   QelMCardManage::CardStatusChange change{update, 6, "0", {}};   // void a card the desk showed in use
//   if (!QelMCardManage::SaveCardStatusChange(change)) ...        // the tier refused: the reason in Err
//   QelMCardManage::ReplayWaitingChanges();                       // then, at a branch sharing cards
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

struct CardStatusChange {
    // FCardId and what changes: FCardStatus, FVipEndDate, password.
    std::shared_ptr<lumo::Dictionary> update;
    // UpdateMCInfo's Operate: 4 loss, 5 restore, 6 void, 10 extension, 11 password.
    int16_t operate = 0;
    // FCardStatus as the desk showed the card ("" compares none).
    std::string statusAsRead;
    // FVipEndDate as the desk showed the card, which an extension counts from.
    automation::Variant endDateAsRead;
};

// Saves the change as one unit on the data source's connection. True when
// saved; false, nothing written and the reason in Err, when the tier refuses
// it (a right, the card's status as the shop's write finds it). Raises head
// office's refusal, the text that head office's outcome is not known yet
// (nothing saved at the shop: sync takes it from head office if head office
// has it) and a failure of the save.
bool SaveCardStatusChange(const CardStatusChange& change);

}  // namespace QelMCardManage
