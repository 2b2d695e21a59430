#pragma once
// The changes a branch sharing cards keeps for head office.
//
// A change of the shop's own that head office must follow is queued in the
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
//   QelMCardManage::QueueHeadOfficeChange(*connection, statements, QelMCardManage::StoredValueTopUp, id);
//   save.commit();
//   auto sent = QelMCardManage::SendHeadOfficeQueue();   // HeadOfficeSender.h: after the commit
//
// At a head office, a stand-alone shop or a branch that keeps its own cards
// nothing is queued and nothing is sent.
#include <cstdint>
#include <string>

namespace ado {
class Connection;
}

namespace QelMCardManage {

// At a branch sharing cards: keeps what head office runs for a change of the
// shop's own (its statements, and the head-office log row of `operation`, a
// code of HeadOfficeOperation; other codes add no log row) in the queue, on
// the connection of the change's transaction. An empty operationId draws one.
// Elsewhere nothing is written. Raises the database's error.
void QueueHeadOfficeChange(ado::Connection& connection, const std::string& statements, int16_t operation,
                           std::string operationId = {});

// How many changes wait for head office; 0 away from a branch sharing cards.
// Raises when the account set cannot be read.
int32_t WaitingHeadOfficeChanges();
// The same on a connection of the caller's to the account set.
int32_t WaitingHeadOfficeChanges(ado::Connection& accountSet);

// "待发送到总部的操作：3 笔" in the user's language: what the card windows show.
std::string WaitingChangesText(int32_t waiting);

// Whether figures of the card (balance, points) changed at the shop and
// head office does not have them yet: the shop's own figures are the card's.
bool CardChangesWait(const std::string& cardId);

}  // namespace QelMCardManage
