#pragma once
// The changes a branch sharing cards keeps for head office.
//
// A change of the shop's own that head office must follow, and that head
// office has not taken inside the change's own save, is queued in the
// account set (T_Pos_HeadOfficeQueue) in the same transaction as the change
// itself, so that nothing the shop did can be lost on the way: the program
// may end, the connection break or head office go away at any moment after.
// The queue is sent in order, oldest first, after the change's own save, at
// the next operation that needs head office, when the program starts, and on
// the clerk's or the tray's command ("retail-host sync"). Head office applies
// each change in one transaction together with its operation identifier
// (T_Pos_VipOperation, OperationId.h), so that a change it has is never
// applied again: a change leaves the queue only once head office has its
// identifier (HeadOfficeSender.h).
//
//   host::WriteTransaction save(connection);
//   ... the shop's own change ...
//   QelMCardManage::HeadOfficeQueue::add(*connection, statements, QelMCardManage::StoredValueTopUp, id);
//   save.commit();
//   auto sent = QelMCardManage::HeadOfficeSender::sendQueue();   // after the commit
//
// At a head office, a stand-alone shop or a branch that keeps its own cards
// nothing is queued and nothing is sent.
#include <cstdint>
#include <string>
#include <vector>

namespace ado {
class Connection;
}

namespace QelMCardManage {

class HeadOfficeQueue {
public:
    // At a branch sharing cards: keeps what head office runs for a change of
    // the shop's own (its statements, and the head-office log row of
    // `operation`, a code of HeadOfficeOperation; other codes add no log row)
    // in the queue, on the connection of the change's transaction. An empty
    // operationId draws one; the shop records it as its own operation
    // (OperationId.h) unless it did already. `card`: the card a change
    // without journal rows changes (a status change of the desk), whose copy
    // then stays the shop's until head office has it. Elsewhere nothing is
    // written. Raises the database's error.
    static void add(ado::Connection& connection, const std::string& statements, int16_t operation,
                    std::string operationId = {}, const std::string& card = {});

    // How many changes wait for head office; 0 away from a branch sharing
    // cards. Raises when the account set cannot be read.
    static int32_t waiting();
    // The same on a connection of the caller's to the account set.
    static int32_t waiting(ado::Connection& accountSet);

    // "待发送到总部的操作：3 笔" in the user's language: what the card windows show.
    static std::string waitingText(int32_t waiting);

    // A change that waits, as a clerk knows it: one per card of an
    // operation, with what it did to the card (stored value, points, or
    // another change of it) and when it was made.
    struct WaitingChange {
        std::string operationId;
        std::string card;    // "" for a change that names none
        std::string amount;  // the stored value it adds, "+50.00" ("" when none)
        std::string points;  // the points it adds, "-7.00" ("" when none)
        int16_t operation = -1;
        std::string when;  // "yyyy-mm-dd hh:mi:ss"
    };
    // Every change waiting in the account set's queue, oldest first. Raises
    // the database's error.
    static std::vector<WaitingChange> waitingChanges(ado::Connection& accountSet);
    // One line in the user's language: when, the card, and the amount, the
    // points or what else changed.
    static std::string describe(const WaitingChange& change);

    // Whether the card (its figures, its status) changed at the shop and
    // head office does not have it yet: the shop's own copy is the card.
    static bool cardWaits(const std::string& cardId);
    // The SQL condition that no change of the card waits (none of the
    // queue's operations is of the card or wrote a journal row of it);
    // `card` is the card number's expression ("?", bound three times, or a
    // column).
    static std::string nothingWaits(const std::string& card);

    // The head-office t_Log row of an operation code, carrying the
    // operation's identifier; "" for a code without one.
    static std::string logStatement(int16_t operation, const std::string& operationId);
};

}  // namespace QelMCardManage
