#pragma once
// One connection to a PostgreSQL server over libpq, with the behaviour the
// layers above rely on from an SQLite Database: compact result sets, prepared
// statements kept per connection, @@TRANCOUNT nesting and batch units,
// statement time limits and lock waits failing with the same DbError codes.
//
//     sqldb::PgConnection::Parameters p;
//     p.host = "/run/retail";          // a directory: the server's Unix socket
//     p.database = "acct"; p.user = "clerk"; p.password = secret;
//     sqldb::PgConnection pg(p);       // throws DbError when it cannot connect
//     pg.setTimeLimit(30s);
//     auto rows = pg.query("SELECT FName FROM t_Item WHERE FItemID = $1", {sqldb::Value(7)});
//
// Parameters are "$1", "$2" ... and travel apart from the SQL text, typed by
// their kind (integers as bigint, reals as double precision, blobs as bytea,
// text as untyped literals the server reads in context).
//
// Errors: the server's SQLSTATE decides the ErrorCode (23xxx Constraint,
// 42P01 NoSuchTable, 22012 DivideByZero ...), and the error number is the
// engine's own when a server function gave it in the detail (see
// engineErrorNumber); a statement cancelled by the
// time limit is Timeout ("Query timeout expired"), a lock wait beyond the
// busy timeout is Busy (1222), and so is a statement cancelled for a stop
// the program was asked for while it waited (sqldb/WaitBreaker.h); a deadlock (1205) or a serialization failure
// (3960) is Conflict: the transaction was undone and may be run again. Those
// are not retried here: a batch's effects outside the database (variables,
// messages, procedures run on the client) cannot be replayed safely, so the
// caller decides. The password is used to connect and then forgotten; no
// message carries it, nor the connection parameters.
//
// Writers take turns: an explicit transaction and a batch unit that writes
// (UnitMode::Immediate) take the database's write lock as they begin, held
// to the end of the transaction, as SQLite's BEGIN IMMEDIATE takes the
// file's. So a batch that reads a value and writes over it (a balance, the
// highest key) cannot lose another connection's change, and writers never
// deadlock each other; a wait for the lock beyond the busy timeout is Busy.
// Readers take no lock and see the last commit.
//
// A statement that fails inside an explicit transaction undoes only itself
// (a savepoint guards it), as on the embedded engine; the transaction goes on.
// Where the transaction has run nothing since it took the write lock, the
// first statement or batch unit goes without a savepoint: undoing it is
// ending the transaction and beginning it again with the lock, in one round
// trip. Should another writer take the lock in between and keep it past the
// busy timeout, the transaction counts as lost (below) and the statement's
// own error is the one told.
// A Conflict undoes the whole transaction at once (its locks go, so that the
// other one can finish); an explicit transaction then counts as lost until
// the caller ends it: statements are refused, rolling back ends it quietly,
// committing throws.
//
// Round trips: BEGIN, SAVEPOINT and RELEASE SAVEPOINT wait for the next
// command and travel with it (a statement in one pipeline, a plain text in
// one string), as does a new statement's text to be parsed; a transaction
// that sent nothing ends without a word to the server, and a release that
// only the end of the transaction follows is not sent at all (COMMIT and
// ROLLBACK release every savepoint). An explicit transaction's BEGIN and
// write lock wait for its first statement and travel ahead of it in its
// round trip: the server runs them in order, so nothing of the transaction
// runs before the lock is held, and a BEGIN or lock that fails (another
// writer kept it past the busy timeout, a stop asked while waiting) skips
// the statement, whose error it then is; the server's transaction is rolled
// back and the explicit one stays begun and empty, its BEGIN and lock
// waiting for the next statement again. A transaction that runs nothing
// ends without a word to the server. A plain text (exec) takes the lock
// first, in a round trip of its own. A batch unit that begins a transaction
// takes the lock as it begins (a round trip of its own), and a unit inside
// a transaction that holds the lock does not take it again. A single-row
// commit in an explicit transaction then costs two round trips (BEGIN, the
// lock and the statement; COMMIT), while each statement in a transaction is
// still guarded by its own savepoint and each batch unit by its own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/ResultSet.h"
#include "sqldb/Value.h"

struct pg_conn;
struct pg_result;

namespace sqldb {

class PgConnection final : public DbConnection {
public:
    // What libpq takes to connect; an empty field is left to libpq's default.
    struct Parameters {
        std::string host;  // a name, an address, or a socket directory (starting with "/")
        std::string port;
        std::string database;
        std::string user;
        std::string password;
        std::string sslMode;  // disable, allow, prefer, require, verify-ca, verify-full
        int connectTimeoutSeconds = 15;
        std::string applicationName = "retail-member";
    };

    explicit PgConnection(Parameters parameters);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const char* backendName() const override { return "postgresql"; }
    // False also once the server cut the connection (stopped, restarted, the
    // network gone): it serves nothing more, and the caller opens another.
    // Within a millisecond of the server's last answer it is taken as open
    // without a look at the socket.
    bool isOpen() const override;
    void close() override;
    [[noreturn]] void failClosed() const override;
    // Where the connection went (host, port, database, user), without the password.
    std::string describe() const;
    int serverVersion() const;

    void exec(std::string_view sql) override;
    ResultSet query(std::string_view sql, std::span<const Value> params = {}) override;
    std::int64_t run(std::string_view sql, std::span<const Value> params = {}) override;
    // Only right after an INSERT that drew identity values (it reads the
    // session's last sequence value, and fails when none was drawn).
    std::int64_t lastIdentity() override;

    int transactionLevel() const override { return level_; }
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override;
    bool transactionLost() const override { return lost_; }

    std::size_t openUnit(UnitMode mode) override;
    void commitUnit(std::size_t unit) override;
    void rollbackUnit(std::size_t unit) override;

    void setTimeLimit(std::chrono::milliseconds limit) override { timeLimit_ = limit; }
    std::chrono::milliseconds timeLimit() const override { return timeLimit_; }
    void setBusyTimeout(std::chrono::milliseconds wait) override;
    void checkDeadline() const override;

    // Prepared statements kept (by SQL text and parameter kinds).
    std::size_t preparedCount() const { return prepared_.size(); }
    // Answers awaited from the server so far, and the commands it was sent
    // to run in them (each deferred command, probe and statement, and each
    // plain text): what a benchmark counts.
    std::uint64_t roundTrips() const { return roundTrips_; }
    std::uint64_t commandsSent() const { return commandsSent_; }

    // The write lock this connection's transaction holds: a number of its
    // own for each time it was taken, 0 when none is held. While one is
    // held no other connection that takes it (every writer through this
    // class) commits anything.
    // A lock waiting to travel with the next statement counts as held: it is
    // taken before anything else of the transaction runs.
    std::uint64_t writeLockNumber() const { return writeLocked_ && inTransaction() ? lockNumber_ : 0; }
    // The explicit transaction's BEGIN and write lock wait for its next
    // statement (see above); counterAtLock() tells the counter once it went.
    bool lockGoesWithNextStatement() const { return lockPending_; }
    void whenWriteLockTaken(std::function<void()> then) override;
    // For tests of what a connection broken during COMMIT leaves behind: the
    // next COMMIT of an explicit transaction (BEGIN TRANSACTION, ADO's
    // BeginTrans) of a connection of this process to `database` breaks the
    // connection, before COMMIT reaches the server (which rolls the
    // transaction back) or right after it was sent (the server commits and
    // the answer is lost): the caller sees the broken connection either way;
    // or once the server answered it (the caller sees the commit succeed,
    // and the connection broken at whatever it asks next).
    // Nothing but tests arms it. `then`, when given, runs right after the
    // break on the committing thread: a test that must also keep whatever
    // is asked next from reaching the server stops the server there.
    enum class CommitBreak { BeforeSending, AfterSending, AfterAnswer };
    static void breakNextCommit(const std::string& database, CommitBreak how, std::function<void()> then = {});

    // A counter a layer above keeps in a one-row table, whole numbers in
    // `column` (both names the layer's own, never outside input), read by
    // the statement that takes the write lock, and what it held once the
    // lock was had (nullopt when no lock is held or the table gave nothing).
    // Every writer that changes the counter holds the lock meanwhile, so the
    // value holds for the whole transaction. The statement sees what was
    // committed before it began, not before the lock: when the row it read
    // had been changed or locked by then (a writer that finished while this
    // one waited, or one that rolled back), the counter is read again after
    // the lock, a round trip of its own; a row found unchanged so (the
    // change rolled back, a lock only) is not read again next time.
    void setLockCounter(const std::string& table, const std::string& column);
    std::optional<std::int64_t> counterAtLock() const { return writeLockNumber() ? counterAtLock_ : std::nullopt; }
    // The same query sent ahead of the next statement, in that statement's
    // round trip (it runs first, so it tells what held before the statement
    // ran); takeStatementProbe() then answers what it gave and forgets the
    // request: nullopt when no statement was sent since, or the query gave
    // nothing. The query is prepared once per connection.
    void probeWithNextStatement(std::string sql);
    std::optional<std::int64_t> takeStatementProbe();

protected:
    Clock::time_point deadline() const override { return deadline_; }
    void setDeadline(Clock::time_point deadline) override { deadline_ = deadline; }
    // The session's setting tsql.reference_check ('held' or '') that the
    // engine's statements read where they check a reference.
    void copiedAsHeldChanged(bool held) override;

private:
    struct Prepared {
        std::string name;
        std::list<std::string>::iterator order;
    };
    struct UnitFrame {
        bool ownsTransaction = false;
        bool alive = true;
        int levelAtStart = 0;
        std::string savepoint;
        // Begun without a savepoint in the transaction of this write lock
        // (see beginsAgainHere); 0 when it has one or owns the transaction.
        std::uint64_t beginsAgainAt = 0;
    };
    using ResultPtr = std::unique_ptr<pg_result, void (*)(pg_result*)>;

    void requireOpen() const;
    // Runs one statement (prepared and cached); guards it with a savepoint
    // inside an explicit transaction that no batch unit covers.
    ResultPtr submit(std::string_view sql, std::span<const Value> params);
    ResultPtr submitOnce(std::string_view sql, std::span<const Value> params);
    // Prepared statements are kept by text and parameter kinds.
    static void preparedKey(std::string& key, std::string_view sql, std::span<const Value> params);
    const std::string* findPrepared(const std::string& key);
    void rememberPrepared(const std::string& key, std::string name);
    // One statement of a pipeline, run as a prepared statement (parsed in
    // the same pipeline when new).
    struct Outgoing {
        std::string key;  // in the prepared statements kept; given only with a text to parse
        std::string name;
        std::string parse;  // the text to parse first; empty when prepared already
        std::span<const Value> params;
        bool parsed = false;  // the text sent to be parsed is prepared on the server now
    };
    // What one pipeline answered: the last statement's result, or the first failure.
    struct Pipeline {
        ResultPtr statement;
        ResultPtr failure;
        bool answered = false;  // the server answered to the end
        // The transaction's BEGIN and write lock went ahead of the statements
        // (lockPending_), and what the lock's statement answered when it
        // took the lock (null: it failed, or a command before it did).
        bool tookPendingLock = false;
        ResultPtr lock;
    };
    // The statement prepared for the text (by text and parameter kinds), or
    // a new name with the text to parse.
    Outgoing outgoing(std::string_view sql, std::span<const Value> params);
    // Reads a result of one whole number (a probe's answer).
    static std::optional<std::int64_t> wholeNumberOf(pg_result* result);
    // Plain text through the simple protocol, after the deferred commands;
    // throws on failure.
    void simple(const std::string& sql);
    // Waits until the server's next result is read whole (PQgetResult then
    // does not block), looking every moment whether a stop was asked, which
    // cancels the statement, and telling the window that the program waits
    // (sqldb/WriterWait.h). Returns early where the connection broke.
    void awaitAnswer();
    void cancelForStop();
    // The results of the command sent, read as PQexec reads them: the last.
    ResultPtr lastResult();
    // The deferred commands, the statement probe and the statements (each
    // parsed first when new), in one round trip; the texts parsed are kept.
    Pipeline pipelined(std::span<Outgoing> statements);
    // The pipeline's last result; throws its failure, or the connection's.
    ResultPtr checkedAnswer(Pipeline done);
    // BEGIN, SAVEPOINT, RELEASE SAVEPOINT and SETs wait for the next command.
    void defer(std::string sql);
    // Undoes a savepoint (and releases it); nothing when it was never sent.
    void rollbackToSavepoint(const std::string& name);
    // Releases a savepoint; a deferred one that nothing followed is dropped.
    void releaseSavepoint(const std::string& name);
    // COMMIT or ROLLBACK of the server's transaction; nothing when its BEGIN
    // never reached the server.
    void endTransaction(const char* sql);
    // The server's transaction status, counting a deferred BEGIN as begun.
    int transactionStatus() const;
    // Sets the server's statement and lock timeouts for the next command
    // (alone: at once, else with that command; onlyLockWait: the command
    // waits for nothing but a lock).
    void applyLimits(bool alone = false, bool onlyLockWait = false);
    // Runs `start` (BEGIN or a SAVEPOINT) and takes the database's write
    // lock; when the lock cannot be had in time, `undo` ends what `start`
    // began and the error goes on.
    void beginWriting(const std::string& start, const std::string& undo);
    // Whether an explicit transaction's BEGIN and lock may wait for its
    // first statement: no counter read with the lock, or one whose row was
    // found before (the lock's statement takes the lock as it reads it).
    bool mayDeferLock() const;
    // Sends the BEGIN and lock that wait for a statement, alone (a plain
    // text follows, or nothing of the pipeline may go before the lock).
    void takePendingLock();
    // After a pipeline that carried the pending BEGIN and lock: on success
    // the lock is held and the counter read with it kept; on failure the
    // server's transaction is rolled back and BEGIN and the lock wait again.
    // Throws the failure of BEGIN or the lock, or the connection's. True
    // when the lock turned out not taken (the counter's row gone): what the
    // pipeline ran is undone, the lock is held now, and its statements are
    // to be sent again.
    bool settlePendingLock(Pipeline& done);
    // What the counter read by the lock's statement tells (the row's xmax
    // decides whether it is read again after the lock).
    std::optional<std::int64_t> counterTakenWithLock(pg_result* taken);
    // Whether what comes next in the explicit transaction needs no savepoint:
    // the transaction has run nothing since its write lock, so undoing it is
    // beginning the transaction again (beginAgain).
    bool beginsAgainHere() const;
    // Ends the transaction and begins it again with the write lock; when the
    // lock cannot be had, the transaction is lost (abandonTransaction).
    void beginAgain();
    [[noreturn]] void fail(pg_result* result);
    [[noreturn]] void failConnection(const char* what) const;
    void afterRollback();
    // Rolls the server's transaction back whole (a deadlock victim, a
    // statement that could not be undone alone); see transactionLost().
    void abandonTransaction();

    // Breaks the connection when a test armed breakNextCommit for its
    // database; a break armed for after the answer is kept for
    // breakAnsweredCommit, which the commit calls once it was answered.
    void breakCommitIfArmed();
    void breakAnsweredCommit();
    std::optional<std::function<void()>> breakAfterAnswer_;

    pg_conn* conn_ = nullptr;
    std::string where_;  // host/port/database/user for messages
    std::string database_;

    std::unordered_map<std::string, Prepared> prepared_;
    std::list<std::string> lru_;
    std::size_t capacity_ = 256;
    std::uint64_t nextStatement_ = 0;
    std::string keyScratch_;  // the last key looked up (its room is reused)

    std::chrono::milliseconds timeLimit_{0};
    std::chrono::milliseconds busyTimeout_{10000};
    Clock::time_point deadline_ = Clock::time_point::max();
    // What the server's statement_timeout and lock_timeout are set to (ms);
    // -1 when unknown (after a rollback undid a SET).
    long long statementTimeoutSet_ = -1;
    long long lockTimeoutSet_ = -1;

    int level_ = 0;
    bool lost_ = false;
    bool explicitIsSavepoint_ = false;
    bool commitWhenExplicitEnds_ = false;
    std::vector<UnitFrame> units_;
    std::vector<std::string> deferred_;  // commands not yet sent, in order
    bool deferredBegin_ = false;         // deferred_ holds BEGIN
    // The server's transaction holds the write lock: taken as it began
    // (lockSavepoint_ empty) or in that savepoint.
    bool writeLocked_ = false;
    std::string lockSavepoint_;
    // Nothing was sent since the write lock was taken with BEGIN.
    bool untouched_ = false;
    // The explicit transaction's BEGIN and write lock wait for the next
    // statement (nothing of the transaction reached the server yet).
    bool lockPending_ = false;
    // The counter's row was found by the lock's statement on this connection.
    bool counterSeen_ = false;
    // What whenWriteLockTaken was given while the lock waited.
    std::function<void()> whenLockTaken_;
    // A cancel was sent for a stop: the statement's cancellation is told as
    // a wait that ran out.
    bool cancelledForStop_ = false;
    std::uint64_t roundTrips_ = 0;
    std::uint64_t commandsSent_ = 0;
    // When the server last answered (isOpen's look at the socket waits until
    // a moment has passed since).
    Clock::time_point answeredAt_;
    std::uint64_t lockNumber_ = 0;
    // The statement that takes the write lock: the lock alone, or the lock
    // and the counter (setLockCounter); and the counter read alone.
    std::string takeLock_;
    std::string readCounter_;
    std::optional<std::int64_t> counterAtLock_;
    // The counter's row as last read alone after the lock: its value and
    // the transaction that last changed or locked it (0: none). Found so
    // again by the lock's statement, it is still the newest.
    struct CounterRow {
        std::int64_t value = 0;
        std::string xmax;
    };
    std::optional<CounterRow> counterChecked_;
    // Reads the counter's value and its row's xmax from a result.
    static std::optional<CounterRow> counterRowOf(pg_result* result);
    std::string statementProbe_;       // sent with the next statement (empty: none asked)
    std::string statementProbeReady_;  // the probe prepared on the server, as probeName_
    std::string probeName_;
    std::optional<std::int64_t> probedWithStatement_;
};

// The SQLSTATE a statement raises on the server for a value its column
// refuses (a code its table lacks): a DbError Refused, its message as given.
inline constexpr const char* kRefusedState = "T8114";
// The DbError for a server's SQLSTATE and primary message (for callers that
// read results of their own).
DbError pgError(std::string_view sqlState, std::string_view message);
// The engine's own error number a server function put in an error's detail
// ("T-SQL error 241"); 0 when the detail has none.
int engineErrorNumber(const char* detail);
// Whether a connection's failure is the server asking for a password that
// was not given (none in the connection, none in libpq's password file).
bool asksForPassword(std::string_view message);

}  // namespace sqldb
