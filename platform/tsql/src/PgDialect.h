#pragma once

#include "Dialect.h"

namespace tsql {

// Writes PostgreSQL SQL (see PgGenerator.h for how values are held and
// compared on the server). The engine's own SQL functions run on the server
// as the twins postgresRuntimeSql() creates.
class PgDialect : public Dialect {
public:
    const char* name() const override { return "postgresql"; }
    std::shared_ptr<Plan> planQuery(const Query& query, GenerationContext& ctx) override;
    std::shared_ptr<Plan> planValue(const Expr& expr, GenerationContext& ctx) override;
    std::shared_ptr<Plan> planStatement(const Stmt& stmt, GenerationContext& ctx) override;
};

// Numbers a step's "$n" markers 1, 2 ... in the order of its parameter list
// and drops the parameters the SQL no longer names (a value the generator
// folded away): the server refuses parameters it cannot type. Markers inside
// quoted strings and names are left alone.
void compactPgParameters(PlanStep& step);

}  // namespace tsql
