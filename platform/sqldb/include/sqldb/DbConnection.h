#pragma once
// What every database backend offers the layers above it: one connection to
// an embedded SQLite file (Database) or to a PostgreSQL server
// (PgConnection), with the same transaction nesting, time limits and errors.
//
//     std::unique_ptr<sqldb::DbConnection> c = ...;
//     c->beginTransaction();                       // @@TRANCOUNT 1
//     c->run(sql, {sqldb::Value(42)});             // native SQL of the backend
//     auto rows = c->query("SELECT ...", params);  // a compact ResultSet
//     c->commitTransaction();
//
// The texts given to exec/query/run are the backend's own SQL: "?" marks the
// parameters on SQLite, "$1", "$2" ... on PostgreSQL. T-SQL reaches a backend
// only through an executor (see Executor.h): execute() runs one text with "?"
// parameters the same way on every backend, which is what code that must not
// care where its data lives (procedures registered in C++, say) calls.
// Every failure is a DbError.
// Implementations are final classes, so that callers holding the concrete
// type pay no virtual call.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "sqldb/BatchResult.h"
#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"

namespace sqldb {

class Executor;

// Base of what an executor keeps per connection (the T-SQL engine's options,
// caches, cursors). Destroyed with the connection.
class SessionExtension {
public:
    virtual ~SessionExtension() = default;
};

class DbConnection {
public:
    using Clock = std::chrono::steady_clock;
    enum class UnitMode { Deferred, Immediate };

    virtual ~DbConnection() = default;

    // "sqlite" or "postgresql".
    virtual const char* backendName() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Raises why the connection serves nothing (isOpen() false): closed by
    // its owner, or, on a server, cut by the server (a connection failure,
    // isConnectionFailure, which the clerk is told as the server gone).
    [[noreturn]] virtual void failClosed() const;

    // Native SQL without parameters or results; several statements allowed.
    virtual void exec(std::string_view sql) = 0;
    // One native statement with its parameters: the rows it returns (none
    // for a change), described by the backend.
    virtual ResultSet query(std::string_view sql, std::span<const Value> params = {}) = 0;
    // One native statement with its parameters: the number of rows it changed.
    virtual std::int64_t run(std::string_view sql, std::span<const Value> params = {}) = 0;

    // The value the identity column took in the last INSERT on this
    // connection that gave one (0 when none did).
    virtual std::int64_t lastIdentity() = 0;

    // ---- running texts -------------------------------------------------------
    // Runs a text through this connection's executor: the T-SQL engine once it
    // is installed; on SQLite without one, SQLite SQL as it stands. "?" marks
    // are bound to params in order. The text runs within timeLimit() (see
    // Deadline.h). A server connection without an executor refuses with
    // DbError(Unsupported): it has no SQL that a text could pass through as.
    BatchResult execute(std::string_view text, std::span<const Value> params = {});
    // This connection's own executor instead of the process-wide default.
    void setExecutor(std::shared_ptr<Executor> executor) { executor_ = std::move(executor); }
    // The executor that runs this connection's texts; nullptr when none does.
    std::shared_ptr<Executor> executor() const;
    // The executor of every connection that sets none of its own.
    static void setDefaultExecutor(std::shared_ptr<Executor> executor);
    static std::shared_ptr<Executor> defaultExecutor();

    // Marks an executor as running a text on this connection while the scope
    // lives. Texts that work runs back on the connection through execute()
    // (procedures registered in C++ called from the text) go to that same
    // executor, whatever this connection's own: they must read T-SQL as their
    // caller does, never as the backend's own SQL.
    class RunningText {
    public:
        RunningText(DbConnection& connection, Executor& executor)
            : connection_(connection), previous_(connection.running_) {
            connection.running_ = &executor;
        }
        ~RunningText() { connection_.running_ = previous_; }
        RunningText(const RunningText&) = delete;
        RunningText& operator=(const RunningText&) = delete;

    private:
        DbConnection& connection_;
        Executor* previous_;
    };

    // ---- transactions (@@TRANCOUNT) ---------------------------------------
    // Explicit transactions nest like SQL Server's: the outermost begin starts
    // the work (a savepoint when a batch unit runs), inner ones count;
    // commit lowers the level and commits at 0; rollback undoes the whole
    // explicit transaction. Commit and rollback without one throw
    // DbError(Transaction) with the server's numbers 3902 and 3903.
    virtual int transactionLevel() const = 0;
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    // True while the backend holds a transaction open on this connection.
    virtual bool inTransaction() const = 0;
    // True when the backend undid the explicit transaction under way on its
    // own (see Database::transactionLost).
    virtual bool transactionLost() const = 0;
    // Runs `then` once the explicit transaction just begun holds the write
    // lock: at once where beginTransaction took it, else when the statement
    // it waits for took it (never, when the transaction ends before). A
    // caller that tells whether a save is under way counts it from then, so
    // that a wait for another writer before it is told as a wait.
    virtual void whenWriteLockTaken(std::function<void()> then) { then(); }

    // Batch units: all or nothing for one text. Outside a transaction a unit
    // begins one; inside one it takes a savepoint. Answers the unit's number
    // for commitUnit/rollbackUnit; BatchUnit (below) is the scope.
    virtual std::size_t openUnit(UnitMode mode) = 0;
    virtual void commitUnit(std::size_t unit) = 0;
    virtual void rollbackUnit(std::size_t unit) = 0;

    // ---- time -------------------------------------------------------------
    // How long one text run by an executor may take (zero: no limit).
    virtual void setTimeLimit(std::chrono::milliseconds limit) = 0;
    virtual std::chrono::milliseconds timeLimit() const = 0;
    // How long a statement waits for another connection's lock.
    virtual void setBusyTimeout(std::chrono::milliseconds wait) = 0;
    // Throws DbError(Timeout, "Query timeout expired") once the deadline of
    // the innermost Deadline scope has passed.
    virtual void checkDeadline() const = 0;

    // ---- copies taken as they stand ----------------------------------------
    // A column that refers to another record is checked as its value is
    // written (sqldb/StoredValue.h): the record is there and may be chosen;
    // so is a column no two rows may share a value of. A copy of what another
    // database or another card holds (a branch taking head office's rows,
    // head office replaying a branch's change, a card's member data moving to
    // its new card) chooses nothing: while a CopiedAsHeld scope lives, what it
    // writes is taken as it stands. Scopes nest.
    bool copiedAsHeld() const { return copiedAsHeld_ > 0; }
    class CopiedAsHeld {
    public:
        explicit CopiedAsHeld(DbConnection& connection);
        ~CopiedAsHeld();
        CopiedAsHeld(const CopiedAsHeld&) = delete;
        CopiedAsHeld& operator=(const CopiedAsHeld&) = delete;

    private:
        DbConnection& connection_;
    };

    // ---- executor state -----------------------------------------------------
    SessionExtension* session() const { return session_.get(); }
    void setSession(std::unique_ptr<SessionExtension> session) { session_ = std::move(session); }

protected:
    // Implementations drop the session before they close (it may hold
    // statements of the connection).
    void dropSession() { session_.reset(); }

    // What runs texts when neither this connection nor the process names an
    // executor (none by default).
    virtual std::shared_ptr<Executor> fallbackExecutor() const { return nullptr; }

    friend class Deadline;
    virtual Clock::time_point deadline() const = 0;
    virtual void setDeadline(Clock::time_point deadline) = 0;

    // Tells the backend where the check runs there (a server's statements
    // check references themselves): references taken as they stand or not.
    virtual void copiedAsHeldChanged(bool) {}

private:
    int copiedAsHeld_ = 0;  // see CopiedAsHeld
    std::shared_ptr<Executor> executor_;
    Executor* running_ = nullptr;  // see RunningText
    std::unique_ptr<SessionExtension> session_;
};

// All-or-nothing scope for one batch on any backend. Outside any transaction
// it begins one (on SQLite BEGIN IMMEDIATE for texts that write, BEGIN
// otherwise); inside one it takes a savepoint. commit() keeps the work;
// leaving the scope without commit() undoes it. Explicit transactions begun
// inside the batch are honoured: a batch that leaves BEGIN TRAN open keeps its
// work pending until that transaction ends.
class BatchUnit {
public:
    using Mode = DbConnection::UnitMode;
    BatchUnit(DbConnection& db, Mode mode);
    ~BatchUnit();
    BatchUnit(const BatchUnit&) = delete;
    BatchUnit& operator=(const BatchUnit&) = delete;

    void commit();
    void rollback();

private:
    DbConnection& db_;
    std::size_t index_;
    bool done_ = false;
};

}  // namespace sqldb
