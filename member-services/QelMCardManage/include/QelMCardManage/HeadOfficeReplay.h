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

// Replays a batch that has already run on the account set on the head-office
// database, followed by its row of the head-office operation log t_Log
// (operations 0 to 6; any other code replays the batch alone). Only at a
// branch that shares stored-value cards; elsewhere nothing happens and the
// answer is True.
//
// The replay runs after the local write, as a separate unit on another
// database. When it cannot run (head office unreachable) or fails there, the
// local write stands, the head office keeps none of the batch, and the clerk
// is told in an information box that the operation was saved at the shop
// but not at head office; the answer is then False.
bool WriteBranchLog(const std::string& batch, int16_t operation);

// Runs a text on head office as one batch. False when no connection could be
// opened or the text failed there (its description in `failure`, when given);
// nothing is shown.
bool ExecuteOnHeadOffice(const std::string& sql, std::string* failure = nullptr);

// The named field of the first row of a head-office query; "" when head
// office cannot be reached, the query fails or gives no row.
automation::Variant GetHeadOfficeFieldValue(const std::string& sql, const std::string& field);

// The rows of a head-office query as record dictionaries of trimmed texts;
// empty when head office cannot be reached or the query fails.
std::shared_ptr<lumo::Vector> QueryHeadOffice(const std::string& sql);

// The rows of an open recordset (from the current one, as many as its record
// count) as record dictionaries whose values are texts with the blanks around
// them trimmed; Null stays Null. A closed recordset gives an empty vector.
std::shared_ptr<lumo::Vector> RecordsetToTrimmedVector(ado::Recordset& recordset);

}  // namespace QelMCardManage
