#include "sqldb/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "sqldb/DateTime.h"
#include "sqldb/Executor.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/SqliteValues.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"
#include "sqldb/WaitBreaker.h"

namespace sqldb {

namespace {

std::mutex globalsMutex;

Database::CatalogResolver& defaultResolverSlot() {
    static Database::CatalogResolver resolver;
    return resolver;
}

// SQLite keeps statistics of its memory by default: every allocation and
// release takes a process-wide mutex to count them, a few percent of a run
// that writes rows. Nothing reads them, so they are turned off before the
// process's first connection starts SQLite (once SQLite has started, the
// setting is refused and they stay on).
void withoutMemoryStatistics() {
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)done;
}

// A join that SQLite answers through an index it builds for the statement
// first asks a Bloom filter of the keys, which hashes a text by its bytes:
// keys equal under the text collation but written otherwise ("PCS " and
// "pcs") would miss each other there, and the join lose its rows. Without
// the filter the index itself is asked, under the collation.
void withoutBloomFilters(sqlite3* db) {
    constexpr int kBloomFilter = 0x00080000, kBloomPulldown = 0x00100000;  // SQLite's optimization bits
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilter | kBloomPulldown);
}

std::vector<std::function<void(Database&)>>& initializers() {
    static std::vector<std::function<void(Database&)>> list;
    return list;
}

int collateText(void*, int n1, const void* p1, int n2, const void* p2) {
    return compareText(std::string_view(static_cast<const char*>(p1), static_cast<std::size_t>(n1)),
                       std::string_view(static_cast<const char*>(p2), static_cast<std::size_t>(n2)));
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    auto text = formatDateTime(now());
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

struct FunctionBinding {
    Database* db;
    std::shared_ptr<const ScalarFunctionDefinition> definition;
};

void callRegisteredFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* binding = static_cast<FunctionBinding*>(sqlite3_user_data(ctx));
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(readValue(argv[i]));
    try {
        resultValue(ctx, binding->definition->body(args));
    } catch (const DbError& e) {
        binding->db->setPendingError(e);
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace

Database::Database(const std::string& path) : Database(path, Options{}) {}

Database::Database(const std::string& path, const Options& options) : path_(path) {
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly) flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    withoutMemoryStatistics();
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(ErrorCode::Other, "cannot open database file '" + path + "': " + msg, rc);
    }
    statements_ = std::make_unique<StatementCache>(*this);
    try {
        configure(options);
    } catch (...) {
        statements_.reset();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() { close(); }

void Database::configure(const Options& options) {
    sqlite3_extended_result_codes(db_, 1);
    busyTimeout_ = std::chrono::milliseconds(options.busyTimeoutMs);
    sqlite3_busy_handler(db_, busy, this);
    bool memory = path_.empty() || path_ == ":memory:" || path_.rfind("file::memory:", 0) == 0;
    if (!memory && !options.readOnly) {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    exec(options.foreignKeys ? "PRAGMA foreign_keys=ON" : "PRAGMA foreign_keys=OFF");
    sqlite3_create_collation_v2(db_, kTextCollation, SQLITE_UTF8, nullptr, collateText, nullptr);
    withoutBloomFilters(db_);
    sqlite3_create_function_v2(db_, "sqldb_now", 0, SQLITE_UTF8, nullptr, nowFunction, nullptr, nullptr, nullptr);
    refreshRegisteredFunctions();
    std::vector<std::function<void(Database&)>> list;
    {
        std::lock_guard<std::mutex> lock(globalsMutex);
        list = initializers();
    }
    for (auto& init : list) init(*this);
}

void Database::close() {
    if (!db_) return;
    dropSession();
    if (statements_) statements_->clear();
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    level_ = 0;
    lost_ = false;
    units_.clear();
}

void Database::exec(std::string_view sql) {
    if (!db_) throw DbError(ErrorCode::Other, "the database is closed");
    std::string text(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    endWriterWait();
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) {
        auto error = sqliteError(db_, rc);
        afterFailure();
        auto pending = takePendingError();
        if (pending) throw *pending;
        throw error;
    }
}

// Transaction control (BEGIN, SAVEPOINT, RELEASE, COMMIT, ROLLBACK) runs
// several times per write: its statements are prepared once and kept, with
// the errors exec() gives (no deadline check, as a commit must still end).
void Database::control(std::string_view sql) {
    if (!db_) throw DbError(ErrorCode::Other, "the database is closed");
    auto st = statements().acquire(sql);
    int rc = sqlite3_step(st->handle());
    endWriterWait();
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(st->handle());
        return;
    }
    auto error = sqliteError(db_, rc);
    sqlite3_reset(st->handle());
    afterFailure();
    auto pending = takePendingError();
    if (pending) throw *pending;
    throw error;
}

ResultSet Database::query(std::string_view sql, std::span<const Value> params) {
    auto st = statements().acquire(sql);
    st->bindAll(params);
    return st->readAll();
}

std::int64_t Database::run(std::string_view sql, std::span<const Value> params) {
    auto st = statements().acquire(sql);
    st->bindAll(params);
    return st->run();
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
std::int64_t Database::changes() const { return sqlite3_changes64(db_); }

std::shared_ptr<Executor> Database::fallbackExecutor() const {
    static auto passThrough = std::make_shared<PassThroughExecutor>();
    return passThrough;
}

void Database::addConnectionInitializer(std::function<void(Database&)> initializer) {
    std::lock_guard<std::mutex> lock(globalsMutex);
    initializers().push_back(std::move(initializer));
}

void Database::setDefaultCatalogResolver(CatalogResolver resolver) {
    std::lock_guard<std::mutex> lock(globalsMutex);
    defaultResolverSlot() = std::move(resolver);
}

void Database::setPendingError(DbError error) { pendingError_ = std::move(error); }

std::optional<DbError> Database::takePendingError() {
    auto e = std::move(pendingError_);
    pendingError_.reset();
    return e;
}

void Database::refreshRegisteredFunctions() {
    auto& registry = ProcedureRegistry::instance();
    auto gen = registry.generation();
    if (gen == functionsGeneration_) return;
    functionsGeneration_ = gen;
    for (auto& def : registry.functions()) {
        auto* binding = new FunctionBinding{this, def};
        int flags = SQLITE_UTF8 | (def->deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db_, ProcedureRegistry::normalizeName(def->name).c_str(), def->arity, flags, binding,
                                   callRegisteredFunction, nullptr, nullptr,
                                   [](void* p) { delete static_cast<FunctionBinding*>(p); });
    }
}

// ---- time ----------------------------------------------------------------------

namespace {
// Virtual machine steps between two looks at the clock: often enough to stop
// within a millisecond or so, rarely enough to cost nothing measurable.
constexpr int kStepsBetweenClockReads = 1000;
}  // namespace

void Database::setDeadline(Clock::time_point deadline) {
    if (deadline == deadline_) return;
    deadline_ = deadline;
    if (!db_) return;
    if (deadline == Clock::time_point::max()) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    else sqlite3_progress_handler(db_, kStepsBetweenClockReads, progress, this);
}

int Database::progress(void* self) { return Clock::now() >= static_cast<Database*>(self)->deadline_ ? 1 : 0; }

int Database::busy(void* self, int count) {
    // SQLite's own schedule of short sleeps, ending at the busy timeout or at
    // the deadline, whichever comes first.
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int known = static_cast<int>(std::size(delays));
    auto* db = static_cast<Database*>(self);
    // A stop asked meanwhile ends the wait now rather than at its end.
    if (waitBroken()) return 0;
    if (count == 0) {
        // The clerk's step waited its bound out once already: no second wait.
        if (WriterWait::spentThisStep()) return 0;
        db->writerWait_.emplace();
    }
    if (db->writerWait_) db->writerWait_->look();
    int delay = count < known ? delays[count] : delays[known - 1];
    long long prior = count < known ? totals[count] : totals[known - 1] + 100LL * (count - (known - 1));
    long long timeout = db->busyTimeout_.count();
    if (prior + delay > timeout) {
        delay = static_cast<int>(timeout - prior);
        if (delay <= 0) {
            WriterWait::ranOut();
            return 0;
        }
    }
    if (db->deadline_ != Clock::time_point::max()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(db->deadline_ - Clock::now()).count();
        if (left <= 0) return 0;
        delay = static_cast<int>(std::min<long long>(delay, left));
    }
    sqlite3_sleep(delay);
    return 1;
}

void Database::checkDeadline() const {
    if (deadline_ != Clock::time_point::max() && Clock::now() >= deadline_)
        throw DbError(ErrorCode::Timeout, "Query timeout expired");
}

void Database::beforeStatement(bool writes) {
    if (lost_ && writes) refuseLostTransaction();
    checkDeadline();
}

void Database::refuseLostTransaction() const {
    throw DbError(ErrorCode::Transaction,
                  "The transaction was undone when a statement in it was interrupted or failed; roll it back "
                  "before writing again.",
                  3930);
}

void Database::afterFailure() {
    if (!db_ || inTransaction()) return;
    markUnitsDead(0);  // their savepoints went with the transaction
    if (level_ == 0) return;
    // SQLite undid the explicit transaction. A stand-in keeps what runs
    // before the caller ends it from committing piece by piece.
    lost_ = true;
    explicitIsSavepoint_ = false;
    commitWhenExplicitEnds_ = false;
    auto deadline = deadline_;
    setDeadline(Clock::time_point::max());
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    setDeadline(deadline);
}

// ---- catalogues --------------------------------------------------------------

std::optional<std::string> Database::findCatalog(std::string_view catalog) {
    std::string key = toLowerAscii(catalog);
    if (key.empty() || key == "main" || (!catalogName_.empty() && equalsIgnoreCase(catalogName_, catalog)))
        return std::string("main");
    if (key == "tempdb" || key == "temp") return std::string("temp");
    auto it = attached_.find(key);
    if (it != attached_.end()) return it->second;
    CatalogResolver resolver = resolver_;
    if (!resolver) {
        std::lock_guard<std::mutex> lock(globalsMutex);
        resolver = defaultResolverSlot();
    }
    if (!resolver) return std::nullopt;
    auto file = resolver(catalog);
    if (!file || file->empty()) return std::nullopt;
    if (*file == path_) {
        attached_[key] = "main";
        return std::string("main");
    }
    if (inTransaction())
        throw DbError(ErrorCode::Transaction,
                      "Database '" + std::string(catalog) + "' cannot be opened inside a transaction.");
    std::string alias(catalog);
    Statement attach(*this, "ATTACH DATABASE ? AS " + quoteIdentifier(alias));
    attach.bind(1, Value(*file));
    attach.run();
    // A read-only file keeps its journal mode, as a database opened read-only does.
    if (sqlite3_db_readonly(db_, alias.c_str()) != 1) exec("PRAGMA " + quoteIdentifier(alias) + ".journal_mode=WAL");
    attached_[key] = alias;
    return alias;
}

std::string Database::attachCatalog(std::string_view catalog) {
    auto alias = findCatalog(catalog);
    if (!alias)
        throw DbError(
            ErrorCode::NoSuchTable,
            "Database '" + std::string(catalog) + "' does not exist. Make sure that the name is entered correctly.",
            911);
    return *alias;
}

// ---- transactions ------------------------------------------------------------

namespace {

// Whether the failure is the database's answer that the savepoint is no
// more (it went with an enclosing one).
bool savepointGone(const DbError& failure, const std::string& savepoint) {
    return failure.message().find("no such savepoint: " + savepoint) != std::string::npos;
}

}  // namespace

bool Database::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void Database::markUnitsDead(std::size_t from) {
    for (std::size_t i = from; i < units_.size(); ++i) units_[i].alive = false;
}

void Database::beginTransaction() {
    if (level_ == 0) {
        if (!inTransaction()) {
            control("BEGIN IMMEDIATE");
            explicitIsSavepoint_ = false;
        } else {
            control("SAVEPOINT sqldb_tran");
            explicitIsSavepoint_ = true;
        }
    }
    ++level_;
}

void Database::commitTransaction() {
    if (level_ == 0)
        throw DbError(ErrorCode::Transaction, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.",
                      3902);
    if (level_ > 1) {
        --level_;
        return;
    }
    if (lost_) {
        level_ = 0;
        lost_ = false;
        if (inTransaction()) control("ROLLBACK");
        markUnitsDead(0);
        throw DbError(ErrorCode::Transaction,
                      "The transaction cannot be committed: it was undone when a statement in it was interrupted "
                      "or failed.",
                      3930);
    }
    if (explicitIsSavepoint_) {
        control("RELEASE sqldb_tran");
        if (commitWhenExplicitEnds_) {
            commitWhenExplicitEnds_ = false;
            control("COMMIT");
        }
    } else {
        control("COMMIT");
    }
    level_ = 0;
    explicitIsSavepoint_ = false;
}

void Database::rollbackTransaction() {
    if (level_ == 0)
        throw DbError(ErrorCode::Transaction,
                      "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3903);
    level_ = 0;
    if (lost_) {
        lost_ = false;
        if (inTransaction()) control("ROLLBACK");
        markUnitsDead(0);
        return;
    }
    if (explicitIsSavepoint_) {
        explicitIsSavepoint_ = false;
        control("ROLLBACK TO sqldb_tran");
        control("RELEASE sqldb_tran");
        if (commitWhenExplicitEnds_) {
            commitWhenExplicitEnds_ = false;
            control("COMMIT");
        }
    } else {
        if (inTransaction()) control("ROLLBACK");
        markUnitsDead(0);
    }
}

std::size_t Database::openUnit(UnitMode mode) {
    std::size_t index = units_.size();
    UnitFrame frame;
    frame.levelAtStart = level_;
    if (!inTransaction()) {
        control(mode == UnitMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
        frame.ownsTransaction = true;
    } else {
        frame.savepoint = "sqldb_unit" + std::to_string(index);
        control("SAVEPOINT " + frame.savepoint);
    }
    units_.push_back(frame);
    return index;
}

void Database::commitUnit(std::size_t index) {
    auto frame = units_[index];
    if (frame.alive) {
        if (frame.ownsTransaction) {
            if (level_ > 0 && explicitIsSavepoint_) {
                // BEGIN TRAN inside the batch is still open: its end decides.
                commitWhenExplicitEnds_ = true;
            } else if (level_ == 0 && inTransaction()) {
                control("COMMIT");
            }
        } else {
            try {
                control("RELEASE " + frame.savepoint);
            } catch (const DbError& e) {
                // Released already together with an enclosing savepoint: no
                // other failure is let go.
                if (!savepointGone(e, frame.savepoint)) throw;
            }
        }
    }
    units_.resize(index);
}

void Database::rollbackUnit(std::size_t index) {
    auto frame = units_[index];
    units_.resize(index);
    if (!frame.alive) return;
    if (frame.ownsTransaction) {
        if (inTransaction()) control("ROLLBACK");
        level_ = 0;
        explicitIsSavepoint_ = false;
        commitWhenExplicitEnds_ = false;
    } else {
        try {
            control("ROLLBACK TO " + frame.savepoint);
            control("RELEASE " + frame.savepoint);
        } catch (const DbError& e) {
            // Ended already together with an enclosing savepoint: no other
            // failure is let go.
            if (!savepointGone(e, frame.savepoint)) throw;
            return;
        }
        if (level_ > frame.levelAtStart) {
            // Transactions begun inside the batch went with its savepoint.
            level_ = frame.levelAtStart;
            if (frame.levelAtStart == 0) explicitIsSavepoint_ = false;
        }
    }
}

}  // namespace sqldb
