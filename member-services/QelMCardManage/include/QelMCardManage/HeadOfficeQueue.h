#pragma once
// The changes a branch sharing cards keeps for head office, and the
// identifiers that make every money operation land once.
//
// A change of the shop's own that head office must follow is queued in the
// account set (T_Pos_HeadOfficeQueue) in the same transaction as the change
// itself, so that nothing the shop did can be lost on the way: the program
// may end, the connection break or head office go away at any moment after.
// The queue is sent in order, oldest first, after the change's own save, at
// the next operation that needs head office, when the program starts, and on
// the clerk's or the tray's command ("retail-host sync"). Head office applies
// each change in one transaction together with its operation identifier
// (T_Pos_VipOperation), so that a change it has is never applied again: a
// change leaves the queue only once head office has its identifier.
//
//   host::WriteTransaction save(connection);
//   ... the shop's own change ...
//   QelMCardManage::QueueHeadOfficeChange(*connection, statements, QelMCardManage::StoredValueTopUp, id);
//   save.commit();
//   auto sent = QelMCardManage::SendHeadOfficeQueue();   // after the commit, never inside a unit
//
// At a head office, a stand-alone shop or a branch that keeps its own cards
// nothing is queued and nothing is sent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

// A new operation identifier: 32 hexadecimal digits, the time in
// milliseconds (12) and then digits drawn at random (20), so that later
// identifiers sort after earlier ones.
std::string NewOperationId();

// Records a money operation's identifier on the connection, inside the
// operation's transaction; the operation's journal rows carry the same
// FOperationID. Raises the database's error (a key violation when the
// operation is there already: a retry of a save that landed).
void RecordOperation(ado::Connection& connection, const std::string& operationId);
// The same, followed by the operation's statements (with the values of
// their "?" parameters) in the same run of the engine: a batch that stops at
// the identifier runs none of them.
void RecordOperation(ado::Connection& connection, const std::string& operationId, std::string_view statements,
                     const std::vector<sqldb::Value>& parameters = {});

// True when the login's account set holds the operation: a save that
// failed with a broken connection may have landed all the same. Raises
// when the account set cannot be read.
bool OperationSaved(const std::string& operationId);

// At a branch sharing cards: keeps what head office runs for a change of the
// shop's own (its statements, and the head-office log row of `operation`, a
// code of HeadOfficeOperation; other codes add no log row) in the queue, on
// the connection of the change's transaction. An empty operationId draws one.
// Elsewhere nothing is written. Raises the database's error.
void QueueHeadOfficeChange(ado::Connection& connection, const std::string& statements, int16_t operation,
                           std::string operationId = {});

struct HeadOfficeSendResult {
    int32_t sent = 0;     // changes head office took now
    int32_t waiting = 0;  // changes still in the queue
    std::string failure;  // why the oldest of them did not go ("" when none waits)
};

// Sends what waits, oldest first, each at most once, and stops at the first
// change head office does not take (unreachable, or refusing it: the reason
// is kept with the change). Shows nothing and raises nothing. While a unit of
// work of this process holds the account set's write transaction nothing is
// sent (what it queued is not the shop's until it commits).
HeadOfficeSendResult SendHeadOfficeQueue();

// How many changes wait for head office; 0 away from a branch sharing cards.
// Raises when the account set cannot be read.
int32_t WaitingHeadOfficeChanges();

// "待发送到总部的操作：3 笔" in the user's language: what the card windows show.
std::string WaitingChangesText(int32_t waiting);

// Whether figures of the card (balance, points) changed at the shop and
// head office does not have them yet: the shop's own figures are the card's.
bool CardChangesWait(const std::string& cardId);

}  // namespace QelMCardManage
