#pragma once
// One SQLite connection with the behaviour the upper layers rely on:
// WAL and a busy timeout so that several processes share a file; the TEXTCI
// collation (see Text.h); the registered scalar functions; three-part names
// resolved to attached files; @@TRANCOUNT-style transactions shared by the ADO
// layer and by batches; a slot for the T-SQL engine's per-connection state.
// Texts run through execute() (DbConnection.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/BatchResult.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Value.h"
#include "sqldb/WriterWait.h"

struct sqlite3;

namespace sqldb {

class Executor;
class Statement;
class StatementCache;

class Database final : public DbConnection {
public:
    struct Options {
        int busyTimeoutMs = 10000;
        bool foreignKeys = false;  // the system's schema declares few keys; off as on the original server
        bool readOnly = false;
        bool create = true;  // create the file when missing
    };

    // Maps a catalogue name ("AcctCtl") to a database file; nullopt when unknown.
    using CatalogResolver = std::function<std::optional<std::string>(std::string_view catalog)>;

    // Opens a file (":memory:" for a private in-memory database). Throws DbError.
    explicit Database(const std::string& path);
    Database(const std::string& path, const Options& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const char* backendName() const override { return "sqlite"; }
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs SQLite SQL without results (several statements allowed). Throws DbError.
    void exec(std::string_view sql) override;
    // One statement through the statement cache: its rows, or the rows it changed.
    ResultSet query(std::string_view sql, std::span<const Value> params = {}) override;
    std::int64_t run(std::string_view sql, std::span<const Value> params = {}) override;
    // A prepared statement kept for reuse; see Statement.h.
    StatementCache& statements() { return *statements_; }

    std::int64_t lastInsertId() const;
    std::int64_t lastIdentity() override { return lastInsertId(); }
    std::int64_t changes() const;

    // ---- time ----------------------------------------------------------------
    // How long one text run by execute() may take; zero (the default) sets no
    // limit. Deadline scopes bound other work the same way.
    void setTimeLimit(std::chrono::milliseconds limit) override { timeLimit_ = limit; }
    std::chrono::milliseconds timeLimit() const override { return timeLimit_; }
    // How long a statement waits for another connection's lock (within the deadline).
    void setBusyTimeout(std::chrono::milliseconds wait) override { busyTimeout_ = wait; }
    // Throws DbError(Timeout) once the deadline has passed: for work that runs
    // outside SQLite for long, such as an interpreter's loop.
    void checkDeadline() const override;

    // ---- transactions --------------------------------------------------------
    // @@TRANCOUNT: explicit transactions begun by BEGIN TRAN or the ADO layer.
    int transactionLevel() const override { return level_; }
    // Nests like SQL Server: the outermost begin starts a write transaction
    // (BEGIN IMMEDIATE, or a savepoint inside a running batch), inner ones count.
    void beginTransaction() override;
    // Lowers the level; at 0 the work is committed. Throws when none is open.
    void commitTransaction() override;
    // Rolls back the whole explicit transaction whatever the level. Throws when none is open.
    void rollbackTransaction() override;
    // True while SQLite holds a transaction open on this connection.
    bool inTransaction() const override;
    // True when SQLite undid the explicit transaction under way, as it does
    // when a write in it is interrupted or fails for want of disk or memory.
    // Its work is gone; until the caller ends it, a stand-in transaction keeps
    // later statements from committing on their own: writes are refused,
    // rolling back ends it quietly, committing rolls back and throws.
    bool transactionLost() const override { return lost_; }

    // Batch units (see BatchUnit below).
    std::size_t openUnit(UnitMode mode) override;
    void commitUnit(std::size_t unit) override;
    void rollbackUnit(std::size_t unit) override;

    // ---- catalogues ----------------------------------------------------------
    static void setDefaultCatalogResolver(CatalogResolver resolver);
    void setCatalogResolver(CatalogResolver resolver) { resolver_ = std::move(resolver); }
    // The catalogue name of this database itself ("AIS2008"), so that
    // three-part names naming it stay on this file.
    void setCatalogName(std::string name) { catalogName_ = std::move(name); }
    const std::string& catalogName() const { return catalogName_; }
    // Schema name under which the catalogue's tables are reachable: "main" for
    // this database, else the attached alias (attaching the file on first use).
    // Throws DbError (NoSuchTable) for an unknown catalogue, (Transaction) when
    // the file would have to be attached inside a transaction.
    std::string attachCatalog(std::string_view catalog);
    // Like attachCatalog, but nullopt instead of throwing for an unknown catalogue.
    std::optional<std::string> findCatalog(std::string_view catalog);

    // Errors raised inside SQL functions travel here until the statement's
    // step reports the failure (Statement reads it back).
    void setPendingError(DbError error);
    std::optional<DbError> takePendingError();

    // Installs the scalar functions registered since the last call (cheap when nothing changed).
    void refreshRegisteredFunctions();

    // Code run on every connection right after it opens (for example an
    // executor's own SQL functions). Connections opened earlier are not visited.
    static void addConnectionInitializer(std::function<void(Database&)> initializer);

protected:
    // Without an engine installed, texts run as SQLite SQL.
    std::shared_ptr<Executor> fallbackExecutor() const override;
    Clock::time_point deadline() const override { return deadline_; }
    void setDeadline(Clock::time_point deadline) override;

private:
    friend class Statement;
    struct UnitFrame {
        bool ownsTransaction = false;
        bool alive = true;
        int levelAtStart = 0;
        std::string savepoint;
    };
    void configure(const Options& options);
    void markUnitsDead(std::size_t from);
    // Runs a transaction-control statement through the statement cache.
    void control(std::string_view sql);
    // Called before a statement starts and after one fails.
    bool guarded() const { return deadline_ != Clock::time_point::max() || lost_; }
    void beforeStatement(bool writes);
    void afterFailure();
    [[noreturn]] void refuseLostTransaction() const;
    static int progress(void* self);
    static int busy(void* self, int count);
    // After a step: a wait for another writer it went through is over.
    void endWriterWait() {
        if (writerWait_) writerWait_.reset();
    }

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string catalogName_;
    std::unique_ptr<StatementCache> statements_;
    CatalogResolver resolver_;
    std::map<std::string, std::string> attached_;  // lower-case catalogue -> schema alias
    std::optional<DbError> pendingError_;
    std::uint64_t functionsGeneration_ = 0;

    std::chrono::milliseconds timeLimit_{0};
    std::chrono::milliseconds busyTimeout_{10000};
    Clock::time_point deadline_ = Clock::time_point::max();
    bool lost_ = false;
    // The wait for another writer of the statement stepping now, if any.
    std::optional<WriterWait> writerWait_;

    int level_ = 0;
    bool explicitIsSavepoint_ = false;
    bool commitWhenExplicitEnds_ = false;
    std::vector<UnitFrame> units_;
};

}  // namespace sqldb
