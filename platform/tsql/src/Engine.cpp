#include "tsql/Engine.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>

#include "Dialect.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Parser.h"
#include "PgGenerator.h"
#include "RuntimeFunctions.h"
#include "Session.h"
#include "automation/ErrorTrap.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Text.h"

namespace tsql {

namespace {

// The collation the engine's text columns and comparisons use, made once
// per database (by the first connection that finds it missing).
void preparePgDatabase(sqldb::PgConnection& pg) {
    auto present = [&] {
        const sqldb::Value name(PgGenerator::kCaseInsensitiveCollation);
        return pg.query("SELECT 1 FROM pg_catalog.pg_collation WHERE collname = $1::text", {&name, 1}).rowCount() > 0;
    };
    if (present()) return;
    try {
        pg.exec(PgGenerator::setupSql());
    } catch (const sqldb::DbError&) {
        // Another connection may have made it at the same moment.
        if (!present()) throw;
    }
}

Session& sessionFor(sqldb::DbConnection& connection, Dialect& sqlite, Dialect& postgres) {
    if (auto* s = dynamic_cast<Session*>(connection.session())) return *s;
    std::unique_ptr<Session> session;
    if (auto* db = dynamic_cast<sqldb::Database*>(&connection)) {
        installRuntimeFunctions(*db);
        session = std::make_unique<Session>(makeSqliteCatalogSource(*db), sqlite);
    } else if (auto* pg = dynamic_cast<sqldb::PgConnection*>(&connection)) {
        preparePgDatabase(*pg);
        session = std::make_unique<Session>(makePgCatalogSource(*pg), postgres);
    } else {
        throw sqldb::DbError(sqldb::ErrorCode::Unsupported,
                             std::string("The engine cannot run on a ") + connection.backendName() + " connection.");
    }
    auto* raw = session.get();
    connection.setSession(std::move(session));
    return *raw;
}

// Runs a text whose look for other connections' changes of definitions
// travels with its first statement (Catalog::checkWithFirstStatement): true
// when the definitions it ran on were current; false when they had changed
// and the catalogue has forgotten them, so that what the text answered (or
// the error it met) is to be thrown away and the text run again.
bool ranOnCurrentDefinitions(Catalog& catalog, const std::function<void()>& interpret) {
    try {
        interpret();
    } catch (...) {
        bool current = true;
        try {
            current = catalog.checkedWithStatement();
        } catch (const sqldb::DbError&) {
            // The look failed too (the connection is gone): the first error tells.
            automation::DropError(automation::Dropped::Cleanup);
        }
        if (current) throw;
        return false;
    }
    return catalog.checkedWithStatement();
}

// A text as the cache sees it: its shape (literals masked, their kind kept),
// the literal texts and their values.
struct ShapedText {
    std::vector<Token> tokens;
    std::string shape;
    std::vector<std::string> literalTexts;
    std::vector<sqldb::Value> literalValues;
};

ShapedText shapeOf(std::string_view text) {
    ShapedText out;
    out.tokens = Lexer(text).tokenize();
    out.shape.reserve(text.size());
    for (const auto& t : out.tokens) {
        out.shape += static_cast<char>('A' + static_cast<int>(t.kind));
        if (!Parser::isParameterizableLiteral(t)) {
            out.shape += t.text;
            out.shape += '\x1f';
            continue;
        }
        // The kind decides the literal's type: keep it in the shape.
        switch (t.kind) {
            case TokenKind::String:
                out.shape += t.nationalString ? 'N' : 'S';
                out.literalValues.emplace_back(t.text);
                break;
            case TokenKind::Integer: {
                bool big = t.text.size() > 10 || std::strtoll(t.text.c_str(), nullptr, 10) > 2147483647LL;
                out.shape += t.text.size() > 18 ? "L" + t.text : big ? "B" : "I";
                out.literalValues.emplace_back(static_cast<std::int64_t>(std::strtoll(t.text.c_str(), nullptr, 10)));
                break;
            }
            case TokenKind::Decimal: {
                auto dot = t.text.find('.');
                out.shape += "D" + std::to_string(t.text.size() - dot - 1) + "." + std::to_string(t.text.size());
                out.literalValues.emplace_back(std::strtod(t.text.c_str(), nullptr));
                break;
            }
            default:
                out.shape += 'F';
                out.literalValues.emplace_back(std::strtod(t.text.c_str(), nullptr));
                break;
        }
        out.shape += '\x1f';
        out.literalTexts.push_back(t.text);
    }
    return out;
}

std::shared_ptr<Program> programFor(Session& session, ShapedText& text) {
    if (auto p = session.programs.find(text.shape, text.literalTexts)) return p;
    std::shared_ptr<Program> program = Parser(std::move(text.tokens), true).parseProgram();
    program->settingsOnly = std::all_of(program->statements.begin(), program->statements.end(), [](const StmtPtr& s) {
        return s->kind == StmtKind::SetOption || s->kind == StmtKind::Noop;
    });
    session.programs.put(text.shape, program);
    return program;
}

// One INSERT ... VALUES or SELECT, UPDATE or DELETE statement that writes
// the database, with no transaction statements of its own.
bool isLoneChange(const Program& program) {
    if (program.statements.size() != 1 || !program.writesDatabase || program.writesTemp ||
        program.controlsTransactions)
        return false;
    const Stmt& s = *program.statements.front();
    if (s.kind == StmtKind::Insert) return !static_cast<const InsertStmt&>(s).exec;
    return s.kind == StmtKind::Update || s.kind == StmtKind::Delete;
}

}  // namespace

Engine::Engine() : dialect_(makeSqliteDialect()), pgDialect_(makePgDialect()) {
    static std::once_flag once;
    std::call_once(once, [] { sqldb::Database::addConnectionInitializer(installRuntimeFunctions); });
}

Engine::~Engine() = default;

std::shared_ptr<Engine> Engine::shared() {
    static auto engine = std::make_shared<Engine>();
    return engine;
}

void installAsDefaultExecutor() { sqldb::DbConnection::setDefaultExecutor(Engine::shared()); }

std::size_t Engine::compile(sqldb::Database& db, std::string_view text) {
    Session& session = sessionFor(db, *dialect_, *pgDialect_);
    auto program = Parser(Lexer(text).tokenize(), true).parseProgram();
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
            case StmtKind::Delete:
            case StmtKind::Merge: plan = dialect_->planStatement(*s, ctx); break;
            default: break;
        }
        if (plan) steps += plan->steps.size();
    }
    return steps;
}

std::optional<sqldb::StoredColumn> Engine::parameterColumn(sqldb::DbConnection& connection, std::string_view text,
                                                           std::size_t index) {
    try {
        Session& session = sessionFor(connection, *dialect_, *pgDialect_);
        auto program = Parser(Lexer(text).tokenize(), true).parseProgram();
        GenerationContext ctx{connection, session.catalog,
                              [&](const std::string& name) -> std::optional<sqldb::TypeInfo> {
                                  for (const auto& [n, t] : program->variables)
                                      if (sqldb::equalsIgnoreCase(n, name)) return t.info();
                                  return std::nullopt;
                              }};
        for (const auto& s : program->statements) {
            if (s->kind != StmtKind::Insert && s->kind != StmtKind::Update) continue;
            auto plan = session.dialect.planStatement(*s, ctx);
            for (const auto& step : plan->steps)
                for (const auto& check : step.checks)
                    if (check.slot.kind == ParamSlot::Kind::BatchParameter &&
                        check.slot.index == static_cast<int>(index))
                        return check.column;
        }
    } catch (const sqldb::DbError&) {
        // A text the engine cannot plan here tells nothing of its columns:
        // its run tells why.
        automation::DropError(automation::Dropped::Probe);
    }
    return std::nullopt;
}

sqldb::BatchResult Engine::execute(sqldb::Database& db, std::string_view text, std::span<const sqldb::Value> params) {
    return run(db, text, params, false);
}

sqldb::BatchResult Engine::execute(sqldb::DbConnection& connection, std::string_view text,
                                   std::span<const sqldb::Value> params) {
    return run(connection, text, params, false);
}

sqldb::BatchResult Engine::executeWritingWhereNeeded(sqldb::DbConnection& connection, std::string_view text) {
    return run(connection, text, {}, false, true);
}

sqldb::BatchResult Engine::run(sqldb::DbConnection& db, std::string_view text, std::span<const sqldb::Value> params,
                               bool nested, bool lockWhereWritten) {
    if (!db.isOpen()) db.failClosed();
    Session& session = sessionFor(db, *dialect_, *pgDialect_);
    auto* sqlite = dynamic_cast<sqldb::Database*>(&db);
    if (sqlite) sqlite->refreshRegisteredFunctions();
    std::shared_ptr<Program> program;
    std::shared_ptr<const std::vector<sqldb::Value>> literals;
    if (auto* hit = session.texts.find(text)) {
        program = hit->program;
        literals = hit->literals;
    } else {
        ShapedText shaped = shapeOf(text);
        program = programFor(session, shaped);
        literals = std::make_shared<const std::vector<sqldb::Value>>(std::move(shaped.literalValues));
        session.texts.put(text, {program, literals});
    }
    if (params.size() < static_cast<std::size_t>(program->parameterCount))
        throw sqldb::DbError(sqldb::ErrorCode::Other, "No value given for one or more required parameters.");
    sqldb::BatchResult result;
    if (program->statements.empty()) return result;
    // A SET that would leave the session's options as they are has nothing to
    // run: it changes no table and produces no result.
    if (program->settingsOnly && session.leftAsItIsBy(*program)) return result;
    // Catalogues named by three-part names are attached files on SQLite
    // (attaching is refused inside a transaction: do it before the unit).
    if (!nested && sqlite && !db.inTransaction())
        for (const auto& catalog : program->catalogs) sqlite->findCatalog(catalog);
    std::optional<sqldb::BatchUnit> unit;
    // Where the lock waits for the first write, the writing takes it then in
    // a unit of its own inside the batch's.
    std::optional<sqldb::BatchUnit> writing;
    // Inside a transaction on SQLite, a lone INSERT, UPDATE or DELETE whose
    // plan is one statement needs no savepoint of its own: SQLite undoes a
    // failed statement whole and leaves the transaction as it was (a server
    // would abort the transaction instead). Its unit is taken only when the
    // plan turns out to have more steps.
    const bool loneChange = sqlite && !lockWhereWritten && isLoneChange(*program) && db.inTransaction();
    std::optional<sqldb::BatchUnit::Mode> unitMode;
    if (!loneChange && program->writesDatabase && !lockWhereWritten)
        unitMode = sqldb::BatchUnit::Mode::Immediate;
    else if (!loneChange && (program->writesDatabase || program->writesTemp || program->controlsTransactions ||
                             program->statements.size() > 1))
        unitMode = sqldb::BatchUnit::Mode::Deferred;
    if (unitMode) unit.emplace(db, *unitMode);
    // Procedures that the batch calls run their texts through this engine too.
    sqldb::DbConnection::RunningText running(db, *this);
    try {
        // Another connection's change of definitions is looked for once the
        // unit has begun: a writing text then looks inside its own write
        // transaction (no read transaction of its own just for the look, and
        // no change can come between the look and the run). A text of session
        // settings only ("SET NOCOUNT OFF" before each query of a middle
        // tier) reads no table: no schema to check. A lone query, which
        // changes nothing and can run again, has the look travel with its
        // statement where the look would be a round trip of its own (a lookup
        // by key then costs one), and runs again when definitions had moved.
        const bool lookWithStatement = !nested && !program->settingsOnly && !unit && program->statements.size() == 1 &&
                                       program->statements.front()->kind == StmtKind::Select &&
                                       session.catalog.checkWithFirstStatement();
        // Inside a transaction whose write lock is still to be taken (it
        // goes with the first statement), the look travels with the lock: a
        // text made from definitions that turn out to have changed is undone
        // with its unit, the transaction's first work, and runs again.
        // Not for a text that begins or ends transactions: what it ends
        // cannot be undone with its unit, nor run again.
        const bool lookWithLock = !nested && !program->settingsOnly && !lookWithStatement && unit &&
                                  !program->controlsTransactions && session.catalog.checkWithWriteLock();
        if (!nested && !program->settingsOnly && !lookWithStatement && !lookWithLock)
            session.catalog.checkExternalChanges();
        auto interpret = [&] {
            Interpreter interpreter(
                db, session, session.dialect, program, params, *literals, result,
                [this, &db](const std::string& inner, sqldb::BatchResult& out) { out = run(db, inner, {}, true); });
            if (lockWhereWritten && program->writesDatabase)
                interpreter.beforeWriting([&] {
                    if (!writing) writing.emplace(db, sqldb::BatchUnit::Mode::Immediate);
                });
            if (loneChange)
                interpreter.beforeSteps([&](const Plan& plan) {
                    if (plan.steps.size() > 1 && !unit) unit.emplace(db, sqldb::BatchUnit::Mode::Immediate);
                });
            interpreter.run();
        };
        if (lookWithLock) {
            if (!ranOnCurrentDefinitions(session.catalog, interpret)) {
                if (writing) {
                    writing->rollback();
                    writing.reset();
                }
                unit->rollback();
                unit.reset();
                unit.emplace(db, *unitMode);
                // The lock was taken again as the transaction began again.
                session.catalog.checkExternalChanges();
                result = sqldb::BatchResult();
                interpret();
            }
        } else if (!lookWithStatement) {
            interpret();
        } else if (!ranOnCurrentDefinitions(session.catalog, interpret)) {
            result = sqldb::BatchResult();
            interpret();
        }
        if (writing) writing->commit();
        if (unit) unit->commit();
    } catch (...) {
        if (unit) {
            try {
                if (writing) writing->rollback();
                unit->rollback();
            } catch (const sqldb::DbError&) {
                // The text's failure goes on; the connection tells its state at the next use.
                automation::DropError(automation::Dropped::Cleanup);
            }
        }
        session.catalog.invalidateAll();
        throw;
    }
    return result;
}

}  // namespace tsql
