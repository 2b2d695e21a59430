/*
 * Hands a database the shared T-SQL engine as its executor.
 */
#include "testsupport/EngineSetup.h"

#include "sqldb/Database.h"
#include "tsql/Engine.h"

namespace testsupport {

void useTsqlEngine(sqldb::Database& db) { db.setExecutor(tsql::Engine::shared()); }

}  // namespace testsupport
