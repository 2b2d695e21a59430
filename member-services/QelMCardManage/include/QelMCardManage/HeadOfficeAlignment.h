#pragma once
// At a branch sharing cards head office's copy is the card: the shop's copy
// of a card (its balance, FAccNum, FDecNum, FCardStatus, the end of its
// validity FVipEndDate and its password) is brought in
// line with head office's wherever head office answers and no change of the
// card waits for head office, so that the windows show, and the saves count
// from, what head office holds.
//
// Three roads, one rule: a copy takes head office's figures only while no
// change of the card waits for head office (head office's figures then hold
// every change the shop made) and, where head office was read apart from the
// shop's write, only while the copy is still as it was when the shop was read
// before head office (the same figures and journal rows).
//
//   auto align = QelMCardManage::HeadOfficeAlignment::of({"C001"});   // read apart from the save
//   host::runSql(*connection, align.statements, align.parameters);     // first, inside the save's transaction
//
//   auto held = QelMCardManage::HeadOfficeAlignment::read(*headOffice, {"C001"});   // inside head office's write
//   auto put = QelMCardManage::HeadOfficeAlignment::to(held);                       // inside the shop's write
//
//   auto inLine = QelMCardManage::HeadOfficeAlignment::bringInLine({});   // every card, a transaction each
//
// Nothing is read or written away from a branch sharing cards.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeAlignment {
public:
    // A card's figures and status as a database holds them (Null read as
    // empty or 0).
    struct Figures {
        sqldb::Value balance;  // the scrambled FResidualAmt
        sqldb::Value accumulated;
        sqldb::Value used;
        sqldb::Value status;
        sqldb::Value endDate;  // "yyyy-mm-dd hh:mi:ss", "" for none
        sqldb::Value password;
        bool operator==(const Figures& other) const;
    };
    using CardFigures = std::map<std::string, Figures>;

    // What bringInLine did: the copies it changed, and why head office could
    // not be read ("" when it was).
    struct InLine {
        int32_t aligned = 0;
        std::string failure;
    };

    // The statements for the cards (one line, "?" parameters), guarded by
    // what the shop held when it was read; empty when there is nothing to
    // align. Raises when the account set cannot be read; head office that
    // cannot be read, even for one of the cards, aligns nothing.
    static HeadOfficeAlignment of(const std::vector<std::string>& cards);

    // Head office's figures of the cards on its connection (inside head
    // office's own write transaction, what that transaction sees), a few
    // hundred to a read; every card head office has when `cards` is empty. A card head
    // office does not have is left out. Raises head office's error.
    static CardFigures read(ado::Connection& headOffice, const std::vector<std::string>& cards);
    // The statements that write `figures` into the shop's copies, unguarded:
    // for a save whose transaction holds the shop's write lock and in which
    // no change of the cards waits for head office.
    static HeadOfficeAlignment to(const CardFigures& figures);

    // Brings the shop's copy of each card (every card when `cards` is empty)
    // whose figures or status differ from head office's in line, each card in
    // a transaction of its own, under the guard of `of`. Every card: each
    // side's figures are read alone first, and only the cards that differ
    // are read as `of` reads them. Raises when the
    // account set cannot be read or written; head office that cannot be read
    // aligns nothing and says why.
    static InLine bringInLine(const std::vector<std::string>& cards);

    bool empty() const { return statements.empty(); }

    std::string statements;
    std::vector<sqldb::Value> parameters;
};

}  // namespace QelMCardManage
