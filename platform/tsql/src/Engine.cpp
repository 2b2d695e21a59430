#include "tsql/Engine.h"

#include <mutex>
#include <optional>

#include "Dialect.h"
#include "Interpreter.h"
#include "Parser.h"
#include "RuntimeFunctions.h"
#include "Session.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace tsql {

namespace {

Session& sessionFor(sqldb::Database& db) {
    if (auto* s = dynamic_cast<Session*>(db.session())) return *s;
    installRuntimeFunctions(db);
    auto session = std::make_unique<Session>(db);
    auto* raw = session.get();
    db.setSession(std::move(session));
    return *raw;
}

std::shared_ptr<Program> programFor(Session& session, std::string_view text) {
    std::string key(text);
    if (auto p = session.programs.find(key)) return p;
    std::shared_ptr<Program> program = Parser(text).parseProgram();
    session.programs.put(key, program);
    return program;
}

}  // namespace

Engine::Engine() : dialect_(makeSqliteDialect()) {
    static std::once_flag once;
    std::call_once(once, [] { sqldb::Database::addConnectionInitializer(installRuntimeFunctions); });
}

Engine::~Engine() = default;

std::shared_ptr<Engine> Engine::shared() {
    static auto engine = std::make_shared<Engine>();
    return engine;
}

void installAsDefaultExecutor() { sqldb::Database::setDefaultExecutor(Engine::shared()); }

std::size_t Engine::compile(sqldb::Database& db, std::string_view text) {
    Session& session = sessionFor(db);
    auto program = Parser(text).parseProgram();
    GenerationContext ctx{db, session.catalog, [&](const std::string& name) -> std::optional<sqldb::TypeInfo> {
                              for (const auto& [n, t] : program->variables)
                                  if (sqldb::equalsIgnoreCase(n, name)) return t.info();
                              return std::nullopt;
                          }};
    std::size_t steps = 0;
    for (const auto& s : program->statements) {
        std::shared_ptr<Plan> plan;
        switch (s->kind) {
            case StmtKind::Select: plan = dialect_->planQuery(*static_cast<const SelectStmt&>(*s).query, ctx); break;
            case StmtKind::Insert:
            case StmtKind::Update:
            case StmtKind::Delete: plan = dialect_->planStatement(*s, ctx); break;
            default: break;
        }
        if (plan) steps += plan->steps.size();
    }
    return steps;
}

sqldb::BatchResult Engine::execute(sqldb::Database& db, std::string_view text, std::span<const sqldb::Value> params) {
    return run(db, text, params, false);
}

sqldb::BatchResult Engine::run(sqldb::Database& db, std::string_view text, std::span<const sqldb::Value> params,
                               bool nested) {
    if (!db.isOpen()) throw sqldb::DbError(sqldb::ErrorCode::Other, "the database is closed");
    Session& session = sessionFor(db);
    db.refreshRegisteredFunctions();
    auto program = programFor(session, text);
    if (params.size() < static_cast<std::size_t>(program->parameterCount))
        throw sqldb::DbError(sqldb::ErrorCode::Other, "No value given for one or more required parameters.");
    sqldb::BatchResult result;
    if (program->statements.empty()) return result;
    if (!nested) {
        session.catalog.checkExternalChanges();
        if (!db.inTransaction())
            for (const auto& catalog : program->catalogs) db.findCatalog(catalog);
    }
    std::optional<sqldb::BatchUnit> unit;
    if (program->writesDatabase)
        unit.emplace(db, sqldb::BatchUnit::Mode::Immediate);
    else if (program->writesTemp || program->controlsTransactions || program->statements.size() > 1)
        unit.emplace(db, sqldb::BatchUnit::Mode::Deferred);
    try {
        Interpreter interpreter(db, session, *dialect_, program, params, result,
                                [this, &db](const std::string& inner, sqldb::BatchResult& out) {
                                    out = run(db, inner, {}, true);
                                });
        interpreter.run();
        if (unit) unit->commit();
    } catch (...) {
        if (unit) {
            try {
                unit->rollback();
            } catch (const sqldb::DbError&) {
            }
        }
        session.catalog.invalidateAll();
        throw;
    }
    return result;
}

}  // namespace tsql
