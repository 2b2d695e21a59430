/*
 * Runs a text of one or more statements as they stand on a SQLite database file. The base
 * execute() passes a Database on to the overload for files and refuses other connections. There a
 * loop cuts off one statement at a time, binds its values, runs it and collects its result. Unless
 * the text is a single read-only statement, one unit spans it, so that a failure undoes it all.
 */
#include <sqlite3.h>

#include <optional>

#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/Executor.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

namespace sqldb {

BatchResult Executor::execute(DbConnection& connection, std::string_view text, std::span<const Value> params) {
    if (auto* db = dynamic_cast<Database*>(&connection)) return execute(*db, text, params);
    throw DbError(ErrorCode::Unsupported, std::string("This executor runs texts on database files only, not on a ") +
                                              connection.backendName() + " connection.");
}

std::optional<StoredColumn> Executor::parameterColumn(DbConnection&, std::string_view, std::size_t) {
    return std::nullopt;
}

namespace {

bool onlyBlanksAndComments(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            auto end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

bool countsChanges(const Statement& stmt) {
    std::string text = toLowerAscii(trimBlanks(stmt.sql()));
    for (const char* verb : {"insert", "update", "delete", "replace"})
        if (text.rfind(verb, 0) == 0) return true;
    return false;
}

}  // namespace

BatchResult PassThroughExecutor::execute(Database& db, std::string_view text, std::span<const Value> params) {
    db.refreshRegisteredFunctions();
    BatchResult result;
    std::string_view rest = text;
    std::size_t nextParam = 0;
    std::optional<BatchUnit> unit;
    bool first = true;
    while (!onlyBlanksAndComments(rest)) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
                                 rest.front() == '\n' || rest.front() == ';'))
            rest.remove_prefix(1);
        std::string_view tail;
        Statement stmt(db, rest, &tail);
        int line = 1;
        for (char c : text.substr(0, static_cast<std::size_t>(rest.data() - text.data())))
            if (c == '\n') ++line;
        rest = tail;
        if (!stmt.valid()) continue;
        // Decided once, at the first valid statement and before it runs. Inside a transaction the
        // unit is nested in it.
        if (first && !(stmt.readOnly() && onlyBlanksAndComments(rest)) && !db.inTransaction())
            unit.emplace(db, BatchUnit::Mode::Immediate);
        else if (first && db.inTransaction() && !(stmt.readOnly() && onlyBlanksAndComments(rest)))
            unit.emplace(db, BatchUnit::Mode::Immediate);
        first = false;
        int n = stmt.parameterCount();
        for (int i = 1; i <= n; ++i) {
            // Values are used up in order across the whole text: with two statements of two
            // parameters each, the second takes the third and fourth values.
            if (nextParam >= params.size())
                throw DbError(ErrorCode::Other, "not enough parameter values for the statement", 0, line);
            stmt.bind(i, params[nextParam++]);
        }
        StatementResult sr;
        sr.line = line;
        try {
            if (stmt.columnCount() > 0) {
                sr.resultSet = stmt.readAll();
            } else {
                auto changed = stmt.run();
                // A statement such as CREATE TABLE has run but leaves no entry in the results.
                if (!countsChanges(stmt)) continue;
                sr.recordsAffected = changed;
            }
        } catch (const DbError& e) {
            throw e.at(line, 0);
        }
        result.results.push_back(std::move(sr));
    }
    // An exception skips this, and the unit's destructor then rolls back.
    if (unit) unit->commit();
    return result;
}

}  // namespace sqldb
