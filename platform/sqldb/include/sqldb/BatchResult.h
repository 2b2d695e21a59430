#pragma once
// What running a text gives back: one StatementResult per statement that
// reports something (a SELECT that returns rows, or a change counted while
// SET NOCOUNT is OFF), in the order they ran, plus informational messages.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/ResultSet.h"

namespace sqldb {

struct StatementResult {
    std::optional<ResultSet> resultSet;  // set for statements that return rows (possibly none)
    std::int64_t recordsAffected = -1;   // rows changed by INSERT/UPDATE/DELETE; -1 for a query
    int line = 0;                        // line of the statement in the text (1-based)

    bool hasResultSet() const { return resultSet.has_value(); }
};

struct BatchResult {
    std::vector<StatementResult> results;
    std::vector<std::string> messages;  // PRINT and RAISERROR with severity 10 or less

    // Sum of the counts of the changing statements; -1 when none ran.
    std::int64_t recordsAffected() const;
    // Result sets only, skipping count-only results.
    std::vector<ResultSet*> resultSets();
    ResultSet* firstResultSet();
    ResultSet* lastResultSet();
    // Moves the first (last) result set out; empty when the batch returned none.
    std::optional<ResultSet> takeFirstResultSet();
    std::optional<ResultSet> takeLastResultSet();
};

}  // namespace sqldb
