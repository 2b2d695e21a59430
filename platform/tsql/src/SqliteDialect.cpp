#include "SqliteDialect.h"

#include "Catalog.h"
#include "SqliteGenerator.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"

namespace tsql {

namespace {
std::shared_ptr<Plan> newPlan(GenerationContext& ctx) {
    auto plan = std::make_shared<Plan>();
    plan->epoch = ctx.catalog.epoch();
    return plan;
}
}  // namespace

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
    SqliteGenerator g(ctx, *plan);
    switch (stmt.kind) {
        case StmtKind::Insert: g.planInsert(static_cast<const InsertStmt&>(stmt)); break;
        case StmtKind::Update: g.planUpdate(static_cast<const UpdateStmt&>(stmt)); break;
        case StmtKind::Delete: g.planDelete(static_cast<const DeleteStmt&>(stmt)); break;
        case StmtKind::CreateTable: g.planCreateTable(static_cast<const CreateTableStmt&>(stmt)); break;
        case StmtKind::CreateIndex: g.planCreateIndex(static_cast<const CreateIndexStmt&>(stmt)); break;
        case StmtKind::CreateView: g.planCreateView(static_cast<const CreateViewStmt&>(stmt)); break;
        case StmtKind::Drop: g.planDrop(static_cast<const DropStmt&>(stmt)); break;
        case StmtKind::AlterTable: g.planAlter(static_cast<const AlterTableStmt&>(stmt)); break;
        case StmtKind::Truncate: g.planTruncate(static_cast<const TruncateStmt&>(stmt)); break;
        default:
            throw sqldb::DbError(sqldb::ErrorCode::Unsupported, "statement has no SQL of its own", 0, stmt.line,
                                 stmt.column);
    }
    return plan;
}

}  // namespace tsql
