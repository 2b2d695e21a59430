#pragma once
// SQL generation behind an interface: the interpreter asks for plans and runs
// them; how T-SQL becomes the target database's SQL is the dialect's business.
// SqliteDialect writes for SQLite files, PgDialect for a PostgreSQL server;
// the engine chooses per connection.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Ast.h"
#include "Plan.h"

#include "sqldb/DbConnection.h"

namespace sqldb {
class Database;
class PgConnection;
}  // namespace sqldb

namespace tsql {

class Catalog;

// What generation may look at: the connection, its catalogue, the declared
// types of the batch's variables.
struct GenerationContext {
    sqldb::DbConnection& connection;
    Catalog& catalog;
    std::function<std::optional<sqldb::TypeInfo>(const std::string& lowerName)> variableType;

    // The connection as its dialect knows it: each dialect is only ever
    // given connections of its own backend (the engine chooses by backend).
    sqldb::Database& sqlite() const;
    sqldb::PgConnection& postgres() const;
};

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual const char* name() const = 0;

    // A SELECT (returning rows, assigning variables or filling a table with INTO).
    virtual std::shared_ptr<Plan> planQuery(const Query& query, GenerationContext& ctx) = 0;
    // One value: "SELECT <expr>" for SET, IF, WHILE, PRINT and arguments.
    virtual std::shared_ptr<Plan> planValue(const Expr& expr, GenerationContext& ctx) = 0;
    // INSERT, UPDATE, DELETE and the definition statements.
    virtual std::shared_ptr<Plan> planStatement(const Stmt& stmt, GenerationContext& ctx) = 0;
};

std::unique_ptr<Dialect> makeSqliteDialect();
std::unique_ptr<Dialect> makePgDialect();

}  // namespace tsql
