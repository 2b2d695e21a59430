/*
 * Plans queries, single values and statements for SQLite. Each call makes an empty plan, lets a
 * SqliteGenerator of its own fill it by reference, and returns it shared; the generator does not
 * outlive the call.
 */
#include "SqliteDialect.h"

#include "Catalog.h"
#include "SqliteGenerator.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

namespace tsql {

namespace {
std::shared_ptr<Plan> newPlan(GenerationContext& ctx) {
    auto plan = std::make_shared<Plan>();
    // Stamped before generation, so the plan carries the catalogue's epoch as it stood at the
    // start.
    plan->epoch = ctx.catalog.epoch();
    return plan;
}
}  // namespace

// The cast is unchecked: the context's connection must really be a sqldb::Database.
sqldb::Database& GenerationContext::sqlite() const { return static_cast<sqldb::Database&>(connection); }

std::unique_ptr<Dialect> makeSqliteDialect() { return std::make_unique<SqliteDialect>(); }

std::shared_ptr<Plan> SqliteDialect::planQuery(const Query& query, GenerationContext& ctx) {
    auto plan = newPlan(ctx);
    SqliteGenerator(ctx, *plan).planSelect(query);
    return plan;
}

std::shared_ptr<Plan> SqliteDialect::planValue(const Expr& expr, GenerationContext& ctx) {
    auto plan = newPlan(ctx);
    SqliteGenerator(ctx, *plan).planValue(expr);
    return plan;
}

std::shared_ptr<Plan> SqliteDialect::planStatement(const Stmt& stmt, GenerationContext& ctx) {
    auto plan = newPlan(ctx);
    SqliteGenerator(ctx, *plan).planStatement(stmt);
    return plan;
}

}  // namespace tsql
