#pragma once
// Running and reading on the head-office database (the system's module
// modPublicBranch, replay half). Each call opens its own connection through
// OpenHeadOfficeConnection and closes it before it returns.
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

namespace QelMCardManage {

// Sends head office a batch that has already run on the account set,
// followed by its row of the head-office operation log t_Log (operations 0 to
// 6; any other code sends the batch alone). Only at a branch that shares
// stored-value cards; elsewhere nothing happens and the answer is True.
//
// The batch is queued in the account set first (inside the caller's unit of
// work when one is open, see HeadOfficeQueue.h) and the queue is then sent,
// in order. When head office cannot be reached or refuses a change, the
// local write stands, the change waits in the queue for the next send, and
// the clerk is told in an information box that head office has not recorded
// it yet and how many changes wait; the answer is then False.
bool WriteBranchLog(const std::string& batch, int16_t operation);

// Sends what waits for head office (HeadOfficeSender::sendQueue) after a save of the
// shop's own; when something could not go, the clerk is told as by
// WriteBranchLog and the answer is False. True when nothing waits.
bool ReplayWaitingChanges();

// Runs a text on head office as one batch. False when no connection could be
// opened or the text failed there (its description in `failure`, when given);
// nothing is shown.
bool ExecuteOnHeadOffice(const std::string& sql, std::string* failure = nullptr);

// The named field of the first row of a head-office query; "" when the
// query gives no row. Head office that cannot be reached raises (error 5,
// "无法连接总部数据库。" and why), and so does a query that fails there: never
// an answer that passes for "no such card".
automation::Variant GetHeadOfficeFieldValue(const std::string& sql, const std::string& field);

// The rows of a head-office query as record dictionaries of trimmed texts;
// empty when the query finds none. Raises as GetHeadOfficeFieldValue.
std::shared_ptr<lumo::Vector> QueryHeadOffice(const std::string& sql);

// The rows of an open recordset (from the current one, as many as its record
// count) as record dictionaries whose values are texts with the blanks around
// them trimmed; Null stays Null. A closed recordset gives an empty vector.
std::shared_ptr<lumo::Vector> RecordsetToTrimmedVector(ado::Recordset& recordset);

}  // namespace QelMCardManage
