/*
 * Turns a parsed query, expression or statement into a plan. Each entry point creates a plan
 * stamped with the catalog's current epoch, lets a fresh PgGenerator fill in its steps, then
 * compacts the parameters of every step. Compaction has to follow generation, because it rewrites
 * only the steps already in the plan.
 */
#include "PgDialect.h"

#include <map>

#include "Catalog.h"
#include "PgGenerator.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"

namespace tsql {

namespace {

std::shared_ptr<Plan> newPgPlan(GenerationContext& ctx) {
    auto plan = std::make_shared<Plan>();
    plan->epoch = ctx.catalog.epoch();
    return plan;
}

std::shared_ptr<Plan> finishedPgPlan(std::shared_ptr<Plan> plan) {
    for (auto& step : plan->steps) compactPgParameters(step);
    return plan;
}

}  // namespace

// The cast is unchecked, so call this only when the context's connection really is a PgConnection.
sqldb::PgConnection& GenerationContext::postgres() const { return static_cast<sqldb::PgConnection&>(connection); }

std::unique_ptr<Dialect> makePgDialect() { return std::make_unique<PgDialect>(); }

void compactPgParameters(PlanStep& step) {
    if (step.params.empty()) return;
    const std::string& sql = step.sql;
    std::string out;
    out.reserve(sql.size());
    std::map<std::size_t, std::size_t> renumbered;  // old number -> new
    std::vector<ParamSlot> kept;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (quote) {
            out += c;
            if (c == quote) quote = 0;  // a doubled quote closes and opens again
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != '$' || i + 1 >= sql.size() || sql[i + 1] < '0' || sql[i + 1] > '9') {
            out += c;
            continue;
        }
        std::size_t j = i + 1, n = 0;
        while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') n = n * 10 + static_cast<std::size_t>(sql[j++] - '0');
        if (n == 0 || n > step.params.size())
            throw sqldb::DbError(sqldb::ErrorCode::Other, "generated SQL names a parameter it was not given", 0);
        // Numbers follow first appearance in the SQL, and a repeated marker reuses its number:
        // "$3, $1, $3" becomes "$1, $2, $1", keeping the old third and first parameters in that
        // order.
        auto [it, added] = renumbered.emplace(n, kept.size() + 1);
        if (added) kept.push_back(step.params[n - 1]);
        out += "$" + std::to_string(it->second);
        // Stops on the marker's last digit, since the loop's own increment steps past it.
        i = j - 1;
    }
    // The scan reads step.sql by reference, so both fields are replaced only afterwards; a throw
    // above leaves the step unchanged.
    step.sql = std::move(out);
    step.params = std::move(kept);
}

std::shared_ptr<Plan> PgDialect::planQuery(const Query& query, GenerationContext& ctx) {
    auto plan = newPgPlan(ctx);
    PgGenerator(ctx, *plan).planSelect(query);
    return finishedPgPlan(plan);
}

std::shared_ptr<Plan> PgDialect::planValue(const Expr& expr, GenerationContext& ctx) {
    auto plan = newPgPlan(ctx);
    PgGenerator(ctx, *plan).planValue(expr);
    return finishedPgPlan(plan);
}

std::shared_ptr<Plan> PgDialect::planStatement(const Stmt& stmt, GenerationContext& ctx) {
    auto plan = newPgPlan(ctx);
    PgGenerator(ctx, *plan).planStatement(stmt);
    return finishedPgPlan(plan);
}

}  // namespace tsql
