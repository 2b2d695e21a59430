#pragma once
// At a branch sharing cards head office's copy is the card: a save there
// takes the card's figures (the balance, FAccNum and FDecNum) from head
// office where head office answers, so that the save's checks, its journal's
// old and new figures and the shop's own copy are head office's, and each
// save re-aligns the shop's copy with head office's.
//
// Head office is read before the save; the statements this gives run first
// in the save's transaction and write head office's figures into the shop's
// copy of each card, but only while the card is as it was when head office
// was read (the same figures and journal rows at the shop) and no change of
// the card waits for head office: head office's figures then hold every
// change the shop made. Otherwise, for a card head office has no figures of,
// and wherever head office does not answer, the shop's own figures stay the
// card's and the save counts from them (the queue then carries the change to
// head office, which applies it to what it holds).
//
//   auto align = QelMCardManage::HeadOfficeAlignment::of({"C001"});
//   host::runSql(*connection, align.statements, align.parameters);   // first, inside the save's transaction
//
// Nothing is read or written away from a branch sharing cards.
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace QelMCardManage {

class HeadOfficeAlignment {
public:
    // The statements for the cards (one line, "?" parameters); empty when
    // there is nothing to align. Raises when the account set cannot be read;
    // head office that cannot be read aligns nothing.
    static HeadOfficeAlignment of(const std::vector<std::string>& cards);

    bool empty() const { return statements.empty(); }

    std::string statements;
    std::vector<sqldb::Value> parameters;
};

}  // namespace QelMCardManage
