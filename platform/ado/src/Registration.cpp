/*
 * Registers the ADO classes under their plain and versioned names, so that either kind of name
 * creates the same class, and hands the default executor through to sqldb::DbConnection.
 */
#include "ado/Ado.h"
#include "automation/Registry.h"
#include "sqldb/Database.h"
#include "sqldb/Executor.h"

namespace ado {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<Connection>("ADODB.Connection", {"ADODB.Connection.2.8", "ADODB.Connection.6.0"});
    registry.addClass<Recordset>("ADODB.Recordset", {"ADODB.Recordset.2.8", "ADODB.Recordset.6.0"});
    registry.addClass<Command>("ADODB.Command", {"ADODB.Command.2.8", "ADODB.Command.6.0"});
    registry.addClass<Parameter>("ADODB.Parameter", {"ADODB.Parameter.2.8", "ADODB.Parameter.6.0"});
    registry.addClass<Stream>("ADODB.Stream", {"ADODB.Stream.2.8", "ADODB.Stream.6.0"});
}

void setDefaultExecutor(std::shared_ptr<sqldb::Executor> executor) {
    sqldb::DbConnection::setDefaultExecutor(std::move(executor));
}

std::shared_ptr<sqldb::Executor> defaultExecutor() {
    // The pass-through executor is made at the first call that finds none set. It is not stored as
    // the default, so one set later still wins.
    if (auto e = sqldb::DbConnection::defaultExecutor()) return e;
    static auto passThrough = std::make_shared<sqldb::PassThroughExecutor>();
    return passThrough;
}

}  // namespace ado
