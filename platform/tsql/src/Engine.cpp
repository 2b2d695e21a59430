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

void Engine::prepare(sqldb::Database& db, std::string_view text) {
    Session& session = sessionFor(db);
    programFor(session, text);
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
