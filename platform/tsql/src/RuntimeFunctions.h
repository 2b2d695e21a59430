#pragma once
// The SQL functions the generated SQL calls (tsql_num, tsql_cast, tsql_div,
// tsql_dateadd, ...): SQL Server semantics evaluated inside SQLite. Installed
// on every connection the engine runs on.

namespace sqldb {
class Database;
}

namespace tsql {

void installRuntimeFunctions(sqldb::Database& db);

// T-SQL LIKE with %, _, [set], [^set] and an optional escape character;
// letters compare without regard to case.
bool likeMatch(const char* text, const char* pattern, char escape);

}  // namespace tsql
