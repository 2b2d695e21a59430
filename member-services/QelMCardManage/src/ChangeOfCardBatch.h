#pragma once
// The SQL batch of a change of member card. It reads the cards of the
// database it runs on, so that the same text applies the same move to each
// database's own copies (the account set, then head office at a branch that
// shares cards): the old card's balance and available points go to the new
// card, with a journal row and the branch totals on both cards; the old
// card is voided with no balance and no points left; the member's data,
// read beforehand, go onto the new card, which becomes valid.
//
// The batch refuses, with nothing written, an old card that is not in use or
// lost (status 0 or 2), a new card that is missing, already issued (status
// other than 9) or of another type, and either card disabled in the card list. Every card row is updated under a guard
// on the values the batch read and those statuses, one row per update; a
// miss raises an error and the batch leaves nothing. So does a balance text
// that does not decrypt.
#include <cstdint>
#include <string>

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

struct ChangeOfCardBatch {
    std::string oldNumber;
    std::string newNumber;
    int32_t userId = 0;
    int32_t branchId = 0;
    std::string branchNumber;
    std::string now;          // 'yyyy-mm-dd hh:nn:ss'
    std::string operationId;  // FOperationID of the four journal rows

    // The move of balance, points and member data; `member` is the old
    // card's record (all columns of T_Pos_VipRecord).
    std::string moveText(const lumo::Dictionary& member) const;
    // Equal numbers: the card's type changed, the type and the card checked.
    static std::string cardTypeText(const std::string& cardId, const std::string& cardType);

    // The assignments that copy the member's data onto the new card:
    // texts and dates as they are (Null stays Null), numbers with Null as 0.
    static std::string memberAssignments(const lumo::Dictionary& member, const std::string& now);
};

}  // namespace QelMCardManage
