#pragma once
// What moves the top-ups and awards that landed on a card out of use (and
// were not moved yet) to a card in use, in one batch: checked inside the
// write that runs it, against the rows as that transaction sees them. The
// card out of use gives exactly what landed on it, the card in use takes it;
// each card's journal gets its row under the operation's identifier (the
// stored value's old balance and amount make its new one), the log row names
// the move, and the landings name the card and the operation they went by.
//
//   OutOfUseMoveBatch move{"8800000048", "8800000049", "16394", 12, "02", id, "DESK-07", "10.1.2.7"};
//   OperationId::record(*connection, id, move.text());   // inside the write transaction
#include <cstdint>
#include <string>

namespace QelMCardManage {

struct OutOfUseMoveBatch {
    std::string from;  // the card out of use
    std::string to;    // the card in use
    std::string userId;
    int32_t branchId = 0;
    std::string branchNumber;
    std::string operationId;
    std::string machine, address;  // the computer's name and address, for the log row

    // The batch; it raises (and leaves) with the clerk's words when the move
    // cannot be made: nothing left to move, the card in use after all, a card
    // missing, out of use, or of a type that takes neither stored value nor
    // points, a balance or points left short of what landed.
    std::string text() const;
};

}  // namespace QelMCardManage
