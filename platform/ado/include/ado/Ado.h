#pragma once
// The ADO layer over SQLite: Connection, Recordset, Command, Parameter(s),
// Field(s), Errors, Properties and Stream, each an automation object with
// ADO's member names for late-bound callers and a typed C++ interface.
#include <memory>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/DataFolder.h"
#include "ado/ErrorNumbers.h"
#include "ado/Field.h"
#include "ado/Fields.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "ado/Stream.h"

namespace sqldb {
class Executor;
}

namespace ado {

// Registers "ADODB.Connection", "ADODB.Recordset", "ADODB.Command",
// "ADODB.Parameter" and "ADODB.Stream" (with their ".2.8" version names)
// in the automation registry. Safe to call more than once.
void registerClasses();

// The executor that runs the texts of every connection without an executor
// of its own: the T-SQL engine once it is set here, SQLite SQL as it stands
// until then (nullptr returns to that).
void setDefaultExecutor(std::shared_ptr<sqldb::Executor> executor);
std::shared_ptr<sqldb::Executor> defaultExecutor();

}  // namespace ado
