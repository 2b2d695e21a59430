#pragma once

namespace sqldb {
class Database;
}

namespace testsupport {

// Makes the T-SQL engine the executor of a connection, so that texts run
// through it are T-SQL.
void useTsqlEngine(sqldb::Database& db);

}  // namespace testsupport
