#pragma once
// Every statement of the service passes through RunSqlCommand (changes) or
// RunSelectSql (queries) on a connection its caller opened and owns. "?"
// marks are bound, in order, from a parameter list: an array of triples
// (ADO type, size, value) made by MakeParam; any value that is not an array
// means no parameters. Failures are logged under "DBHelper::RunSqlCommand"
// or "DBHelper::RunSelectSql" and raised again unchanged.
//
// The RunAcctCtl... procedures open a connection of their own to the
// account-control database for one call (see LocalDBSvc.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "automation/Variant.h"

namespace ado {
class Command;
class Connection;
class Recordset;
}  // namespace ado

namespace Sorvin123 {

// ADO data types the service binds.
inline constexpr int32_t adSmallInt = 2;
inline constexpr int32_t adInteger = 3;
inline constexpr int32_t adDate = 7;
inline constexpr int32_t adVarWChar = 202;

automation::Variant MakeParam(int32_t type, int32_t size, const automation::Variant& value);
// A text parameter (adVarWChar) of the given size.
inline automation::Variant MakeTextParam(int32_t size, const std::string& value) {
    return MakeParam(adVarWChar, size, automation::Variant(value));
}
// A parameter list of the given triples.
automation::Variant ParamList(std::initializer_list<automation::Variant> triples);

// Rows affected. A statement that fails with E_FAIL is tried again after
// 50 and 100 ms; the third failure is raised.
int32_t RunSqlCommand(const std::string& sql, const automation::Variant& params, ado::Connection& cn);
// A client-side, read-only recordset, detached from the connection.
std::shared_ptr<ado::Recordset> RunSelectSql(const std::string& sql, const automation::Variant& params,
                                             ado::Connection& cn);
void AppendParameters(ado::Command& cmd, const automation::Variant& params);
// True for nullptr and for a recordset at BOF or EOF.
bool IsEmptyRecordset(const std::shared_ptr<ado::Recordset>& rs);

// On the account-control database, one connection per call.
int32_t RunAcctCtlSqlCommand(const std::string& sql, const automation::Variant& params);
std::shared_ptr<ado::Recordset> RunAcctCtlSelectSql(const std::string& sql, const automation::Variant& params);
std::string GetAcctCtlProfile(const std::string& key, const std::string& category, const std::string& fallback);
void SetAcctCtlProfile(const std::string& key, const std::string& category, const std::string& value);
bool GetAcctCtlAccountProp(int32_t acctId, std::string& dbmsName, std::string& version, std::string& connectString);
// Runs `work` on one connection inside one transaction: committed when it
// returns, rolled back when it raises.
automation::Variant RunAcctCtlTransaction(const std::function<automation::Variant(ado::Connection&)>& work);

// The pause between two tries of a statement; under the virtual clock of
// tests it moves the clock instead of waiting.
void pauseBeforeRetry(double seconds);

}  // namespace Sorvin123
