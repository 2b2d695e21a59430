#pragma once
// The SQL functions the generated SQL calls: those of operators and
// conversions (tsql_num, tsql_cast, tsql_div, tsql_fit ...) and those the
// built-in function table names (tsql_dateadd, tsql_left ...): SQL Server
// semantics evaluated inside SQLite. Installed on every connection the engine
// runs on.

namespace sqldb {
class Database;
}

namespace tsql {

void installRuntimeFunctions(sqldb::Database& db);

// T-SQL LIKE with %, _, [set], [^set] and an optional escape character;
// letters compare without regard to case.
bool likeMatch(const char* text, const char* pattern, char escape);

}  // namespace tsql
