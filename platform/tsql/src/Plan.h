#pragma once
// What the generator makes of one statement: the SQL to run for it (one or
// more steps), where its "?" values come from, the description of the rows it
// returns, and the tables whose definition it relied on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/ColumnType.h"
#include "sqldb/Statement.h"
#include "sqldb/StoredValue.h"

namespace tsql {

struct ParamSlot {
    enum class Kind { Variable, BatchParameter, System, Literal } kind = Kind::Variable;
    std::string name;     // variable ("@x", lower-case), system variable ("@@rowcount"), "-" for a negated literal
    int index = 0;        // batch parameter position or literal ordinal
    bool asDate = false;  // bound as the datetime the value converts to (as tsql_date would)
    // Bound as the value of this type that the value converts to (as CAST
    // would), where a backend would convert every row's copy itself.
    sqldb::TypeInfo castTo;
};

// A value bound to the step that is stored into a column: checked, as it
// was given, against the column before the step runs (sqldb/StoredValue.h).
struct StoredCheck {
    ParamSlot slot;  // where the value comes from
    sqldb::StoredColumn column;
    // A code column: the query that finds the code in its table (the value
    // bound to its one parameter), and the value where it is written in the
    // statement itself (a literal the plan holds, checked at each run).
    std::string codeSql;
    std::optional<sqldb::Value> written;
};

struct PlanStep {
    std::string sql;
    std::vector<ParamSlot> params;  // bound to ?1, ?2, ... in order
    std::vector<StoredCheck> checks;
    bool returnsRows = false;
    // An INSERT that answers one row: the rows it inserted and the identity
    // value of the last of them (where the backend cannot tell it afterwards).
    bool answersIdentity = false;
    // Where the connection's statement cache keeps the prepared form of
    // `sql`: each run finds it without looking the text up again.
    mutable sqldb::StatementCache::Place prepared;
};

struct Dependency {
    std::string key;  // the catalogue's key of the table (schema and name)
    std::uint64_t version = 0;
};

struct Plan {
    std::vector<PlanStep> steps;
    std::vector<sqldb::Column> columns;       // rows returned by the last step
    std::vector<sqldb::TypeInfo> valueTypes;  // static types of the values of the last step
    std::vector<Dependency> dependencies;
    std::uint64_t epoch = 0;
    std::vector<std::pair<std::string, std::string>> changesTables;  // DDL: tables to forget afterwards
    bool setsIdentity = false;                                       // INSERT into a table with an identity column
    bool countsRows = false;                                         // INSERT/UPDATE/DELETE: report records affected
    bool sumsRows = false;  // the records affected are every step's together (MERGE's update and insert)
};

}  // namespace tsql
