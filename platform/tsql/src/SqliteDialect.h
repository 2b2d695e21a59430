#pragma once

#include "Dialect.h"

namespace tsql {

// Writes SQLite SQL: T-SQL semantics that SQLite lacks (text comparison,
// conversions, dates, integer division, errors) become the TEXTCI collation
// and the engine's SQL functions (RuntimeFunctions).
class SqliteDialect : public Dialect {
public:
    const char* name() const override { return "sqlite"; }
    std::shared_ptr<Plan> planQuery(const Query& query, GenerationContext& ctx) override;
    std::shared_ptr<Plan> planValue(const Expr& expr, GenerationContext& ctx) override;
    std::shared_ptr<Plan> planStatement(const Stmt& stmt, GenerationContext& ctx) override;
};

}  // namespace tsql
