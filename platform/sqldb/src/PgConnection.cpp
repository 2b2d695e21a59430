#include "sqldb/PgConnection.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <utility>

#include "PgValues.h"
#include "sqldb/ConnectionFailure.h"
#include "sqldb/StoredValue.h"
#include "sqldb/Text.h"
#include "sqldb/WaitBreaker.h"
#include "sqldb/WriterWait.h"

namespace sqldb {

namespace {

// How much later than its deadline a statement may be cancelled before the
// server's statement_timeout is set again: a set costs a round trip, so it is
// set once per time limit and again only when it has drifted this far.
constexpr long long kTimeoutSlackMs = 10;

// How long after an answer the connection counts as open without a look at
// the socket (a system call), so that the commands of one piece of work (a
// transaction's statements, lookups one after another) do not each pay for
// one. A cut within that moment is met by the next command instead, as a cut
// right after a look always is.
constexpr auto kJustAnswered = std::chrono::milliseconds(1);

// The database's write lock: a transaction-scoped advisory lock (advisory
// locks are kept per database), taken by every transaction that writes
// before it reads anything it means to write over. Read committed alone
// lets two batches read the same balance and the second overwrite the
// first's change; with one writer at a time, each statement after the lock
// sees every earlier writer's commit, as under SQLite's BEGIN IMMEDIATE.
// Readers never wait for it.
constexpr const char* kWriteLock = "pg_catalog.pg_advisory_xact_lock(8243680277866758510)";
// The lock taken alone, without a counter to read. Its value (void) is never
// null, so the statement answers no row: the server sends none and the
// client reads none, for every transaction that writes.
const std::string& takeWriteLockAlone() {
    static const std::string text = std::string("SELECT WHERE ") + kWriteLock + " IS NULL";
    return text;
}

struct ArmedCommitBreak {
    std::mutex mutex;
    std::string database;
    PgConnection::CommitBreak how = PgConnection::CommitBreak::BeforeSending;
    std::function<void()> then;
};

ArmedCommitBreak& armedCommitBreak() {
    static ArmedCommitBreak armed;
    return armed;
}

std::string withoutSecret(std::string message, const std::string& secret) {
    if (secret.empty()) return message;
    for (auto at = message.find(secret); at != std::string::npos; at = message.find(secret, at))
        message.replace(at, secret.size(), "********");
    return message;
}

// How a failure of the connection itself starts its message (isConnectionFailure).
constexpr const char* kCannotConnect = "Cannot connect to the database server";
constexpr const char* kConnectionBroke = "the connection to the server broke";
constexpr const char* kNoAnswer = "the server did not answer";

// How often a wait for the server's answer looks again whether a stop was
// asked (which cancels the statement) and tells the window it still waits.
constexpr int kLookEveryMs = 100;

std::string trimmedMessage(const char* text) {
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A value a key or unique index holds for another row (23505), told as the
// column's own refusal: the column and the value as the server's detail
// names them ("Key (rtrim("FCardFlowno"::text))=(FX1) already exists."),
// or, where the server speaks another language, the column a unique
// column's index is named after (columnrules' uniqueIndexName, which the
// engine writes "table$name").
std::optional<DbError> takenByServerKey(pg_result* result) {
    const char* tableField = PQresultErrorField(result, PG_DIAG_TABLE_NAME);
    if (!tableField) return std::nullopt;
    const std::string table = tableField;
    const char* detailField = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    const std::string_view detail = detailField ? detailField : "";
    static constexpr std::string_view kKey = "Key (", kEquals = ")=(", kExists = ") already exists.";
    const auto equals = detail.find(kEquals);
    if (detail.starts_with(kKey) && equals != std::string_view::npos && detail.ends_with(kExists)) {
        std::string column(detail.substr(kKey.size(), equals - kKey.size()));
        if (column.starts_with("rtrim(") && column.ends_with(")")) column = column.substr(6, column.size() - 7);
        if (column.ends_with("::text")) column.resize(column.size() - 6);
        if (column.size() > 2 && column.front() == '"' && column.back() == '"')
            column = column.substr(1, column.size() - 2);
        if (column.find_first_of("\"(),") != std::string::npos) return std::nullopt;
        const auto from = equals + kEquals.size();
        return takenRefusal(table, column, detail.substr(from, detail.size() - kExists.size() - from));
    }
    const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
    const std::string prefix = table + "$UX_" + table + "_";
    if (!constraint || !std::string_view(constraint).starts_with(prefix)) return std::nullopt;
    return takenRefusal(table, std::string_view(constraint).substr(prefix.size()), std::nullopt);
}

}  // namespace

PgConnection::PgConnection(Parameters p) : takeLock_(takeWriteLockAlone()) {
    std::vector<const char*> keys, values;
    // Every value given lives in p or in a literal until the call returns.
    auto add = [&](const char* key, const std::string& value) {
        if (value.empty()) return;
        keys.push_back(key);
        values.push_back(value.c_str());
    };
    auto addLiteral = [&](const char* key, const char* value) {
        keys.push_back(key);
        values.push_back(value);
    };
    std::string timeout = std::to_string(std::max(1, p.connectTimeoutSeconds));
    add("host", p.host);
    add("port", p.port);
    add("dbname", p.database);
    add("user", p.user);
    add("password", p.password);
    add("sslmode", p.sslMode);
    add("connect_timeout", timeout);
    add("application_name", p.applicationName);
    addLiteral("client_encoding", "UTF8");
    // Dates come back as the engine's canonical text reads them.
    addLiteral("options", "-c DateStyle=ISO,YMD -c IntervalStyle=sql_standard");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    database_ = p.database;
    where_ = "host=" + (p.host.empty() ? std::string("(default)") : p.host);
    if (!p.port.empty()) where_ += " port=" + p.port;
    if (!p.database.empty()) where_ += " dbname=" + p.database;
    if (!p.user.empty()) where_ += " user=" + p.user;
    // expand_dbname = 0: a database name is a name, never a connection string.
    conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? trimmedMessage(PQerrorMessage(conn_)) : "out of memory";
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        message = withoutSecret(std::move(message), p.password);
        std::fill(p.password.begin(), p.password.end(), '\0');
        throw DbError(ErrorCode::Other, std::string(kCannotConnect) + " (" + where_ + "): " + message, 17);
    }
    std::fill(p.password.begin(), p.password.end(), '\0');
    // The server's notices (a table that was not there to drop, ...) are not
    // errors; libpq would print them on standard error.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { close(); }

void PgConnection::close() {
    if (!conn_) return;
    dropSession();
    PQfinish(conn_);  // the server rolls back whatever was left open
    conn_ = nullptr;
    prepared_.clear();
    lru_.clear();
    statementProbe_.clear();
    statementProbeReady_.clear();
    probedWithStatement_.reset();
    counterChecked_.reset();
    deferred_.clear();
    deferredBegin_ = false;
    lockPending_ = false;
    counterSeen_ = false;
    whenLockTaken_ = nullptr;
    writeLocked_ = false;
    level_ = 0;
    lost_ = false;
    units_.clear();
}

std::string PgConnection::describe() const { return where_; }

bool PgConnection::isOpen() const {
    if (!conn_) return false;
    // A server that cut the connection since its last use (stopped,
    // restarted) sent its farewell or closed the socket: reading what is
    // there, without waiting (libpq's socket never blocks), tells it
    // without a round trip.
    // A socket with nothing to read holds neither (one look, no read); the
    // farewell and the end of the stream may come as two reads.
    if (PQstatus(conn_) == CONNECTION_OK && Clock::now() - answeredAt_ < kJustAnswered) return true;
    pollfd socket{PQsocket(conn_), POLLIN, 0};
    if (PQstatus(conn_) == CONNECTION_OK && socket.fd >= 0 && ::poll(&socket, 1, 0) == 0) return true;
    for (int read = 0; read < 2 && PQstatus(conn_) == CONNECTION_OK; ++read) PQconsumeInput(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
}

int PgConnection::serverVersion() const { return conn_ ? PQserverVersion(conn_) : 0; }

void PgConnection::requireOpen() const {
    if (!conn_) throw DbError(ErrorCode::Other, "the database is closed");
}

void PgConnection::failClosed() const {
    requireOpen();
    // Open until the server cut it: the connection failed, as a query on it
    // would have been told.
    failConnection(kConnectionBroke);
}

int PgConnection::transactionStatus() const {
    if (!conn_) return PQTRANS_UNKNOWN;
    auto status = PQtransactionStatus(conn_);
    return status == PQTRANS_IDLE && (deferredBegin_ || lockPending_) ? PQTRANS_INTRANS : status;
}

bool PgConnection::inTransaction() const {
    return transactionStatus() != PQTRANS_IDLE && transactionStatus() != PQTRANS_UNKNOWN;
}

void PgConnection::fail(pg_result* result) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    std::string message = trimmedMessage(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (message.empty()) message = trimmedMessage(PQerrorMessage(conn_));
    std::string sqlState = state ? state : "";
    const int native = engineErrorNumber(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
    std::optional<DbError> taken;
    if (sqlState == "23505") taken = takenByServerKey(result);
    PQclear(result);
    if (taken) throw *taken;
    if (sqlState.empty() && PQstatus(conn_) != CONNECTION_OK) failConnection(kConnectionBroke);
    // A statement cancelled for a stop the program was asked for ends as a
    // wait that ran out does on a file, never as its time limit.
    if (std::exchange(cancelledForStop_, false) && sqlState == "57014") sqlState = "55P03";
    DbError error = pgError(sqlState, message);
    if (error.code() == ErrorCode::Busy) WriterWait::ranOut();
    if (native != 0) throw DbError(error.code(), error.message(), native);
    throw error;
}

void PgConnection::failConnection(const char* what) const {
    std::string message = trimmedMessage(PQerrorMessage(conn_));
    throw DbError(ErrorCode::Other, std::string(what) + " (" + where_ + "): " + message, 17);
}

void PgConnection::defer(std::string sql) {
    if (sql == "BEGIN") deferredBegin_ = true;
    deferred_.push_back(std::move(sql));
}

void PgConnection::simple(const std::string& sql) {
    // Nothing of a text goes before the lock it is to run under.
    if (lockPending_) takePendingLock();
    std::string text;
    for (const auto& command : deferred_) text += command + "; ";
    text += sql;
    commandsSent_ += deferred_.size() + 1;
    deferred_.clear();
    deferredBegin_ = false;
    untouched_ = false;
    ++roundTrips_;
    ResultPtr r = PQsendQuery(conn_, text.c_str()) == 1 ? lastResult() : ResultPtr(nullptr, PQclear);
    if (!r) failConnection(kNoAnswer);
    answeredAt_ = Clock::now();
    auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) fail(r.release());
}

void PgConnection::awaitAnswer() {
    if (!PQisBusy(conn_)) return;
    // The answer is read as it comes, between looks at a stop and telling
    // the window that the program waits (another writer's lock, most often).
    WriterWait wait;
    const int socket = PQsocket(conn_);
    bool cancelled = false;
    while (PQisBusy(conn_)) {
        pollfd in{socket, POLLIN, 0};
        const int ready = ::poll(&in, 1, kLookEveryMs);
        if (ready < 0 && errno != EINTR) return;  // reading the result tells what broke
        if (ready > 0 && PQconsumeInput(conn_) == 0) return;
        if (ready == 0) wait.look();
        if (!cancelled && waitBroken()) {
            cancelled = true;
            cancelForStop();
        }
    }
}

void PgConnection::cancelForStop() {
    PGcancel* cancel = PQgetCancel(conn_);
    if (!cancel) return;
    char why[256];
    // Answered or not, the statement's own result says how it ended.
    cancelledForStop_ = PQcancel(cancel, why, sizeof why) == 1;
    PQfreeCancel(cancel);
}

PgConnection::ResultPtr PgConnection::lastResult() {
    // As PQexec reads them: the last result, or the first that stops the rest.
    ResultPtr last(nullptr, PQclear);
    for (;;) {
        awaitAnswer();
        pg_result* r = PQgetResult(conn_);
        if (!r) break;
        last.reset(r);
        const auto status = PQresultStatus(r);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH ||
            PQstatus(conn_) == CONNECTION_BAD)
            break;
    }
    return last;
}

void PgConnection::copiedAsHeldChanged(bool held) {
    requireOpen();
    simple(held ? "SET tsql.reference_check = 'held'" : "SET tsql.reference_check = ''");
}

void PgConnection::afterRollback() {
    // A rollback also undoes the SETs made since the transaction (or
    // savepoint) began: read them as unknown.
    statementTimeoutSet_ = -1;
    lockTimeoutSet_ = -1;
}

void PgConnection::setBusyTimeout(std::chrono::milliseconds wait) { busyTimeout_ = wait; }

void PgConnection::checkDeadline() const {
    if (deadline_ != Clock::time_point::max() && Clock::now() >= deadline_)
        throw DbError(ErrorCode::Timeout, "Query timeout expired");
}

void PgConnection::applyLimits(bool alone, bool onlyLockWait) {
    long long wantStatement = 0;
    if (deadline_ != Clock::time_point::max()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) throw DbError(ErrorCode::Timeout, "Query timeout expired");
        wantStatement = left;
    }
    // Zero means "wait for ever" to the server; a busy timeout of zero means
    // "do not wait", as does a clerk's step that waited its bound out once.
    long long wantLock = WriterWait::spentThisStep() ? 1 : std::max<long long>(1, busyTimeout_.count());
    // Without a time limit, commands whose only wait is for a lock are cut
    // short by no statement timeout left from an earlier command that is at
    // least as long as the lock timeout (less the slack): the lock wait ends
    // first, or as good as (beginWriting tells it as the lock's). So a
    // transaction begun between commands with time limits (ADO's BeginTrans
    // between Executes) does not set the limit off and on again each time.
    bool statementOk =
        statementTimeoutSet_ >= 0 &&
        (wantStatement == 0
             ? statementTimeoutSet_ == 0 || (onlyLockWait && statementTimeoutSet_ + kTimeoutSlackMs >= wantLock)
             : statementTimeoutSet_ != 0 && statementTimeoutSet_ >= wantStatement &&
                   statementTimeoutSet_ <= wantStatement + wantStatement / 10 + kTimeoutSlackMs);
    // The settings travel with the command they are for.
    std::vector<std::string> sets;
    if (!statementOk) sets.push_back("SET statement_timeout = " + std::to_string(wantStatement));
    if (lockTimeoutSet_ != wantLock) sets.push_back("SET lock_timeout = " + std::to_string(wantLock));
    if (sets.empty()) return;
    if (alone) {
        simple(sets.size() == 1 ? sets[0] : sets[0] + "; " + sets[1]);
    } else {
        for (auto& set : sets) defer(std::move(set));
    }
    if (!statementOk) statementTimeoutSet_ = wantStatement;
    lockTimeoutSet_ = wantLock;
}

void PgConnection::exec(std::string_view sql) {
    requireOpen();
    // A text of several commands would run as one transaction, which some
    // commands refuse (CREATE DATABASE): the settings go first, alone.
    applyLimits(true);
    std::string text(sql);
    try {
        simple(text);
    } catch (const DbError&) {
        if (PQtransactionStatus(conn_) == PQTRANS_IDLE) afterRollback();
        throw;
    }
    // The text may have ended or undone a transaction of its own.
    if (toLowerAscii(text).find("rollback") != std::string::npos) afterRollback();
    writeLocked_ = false;
}

void PgConnection::preparedKey(std::string& key, std::string_view sql, std::span<const Value> params) {
    key.assign(sql);
    key += '\x1f';
    for (const auto& v : params) key += static_cast<char>('0' + static_cast<int>(v.kind()));
}

const std::string* PgConnection::findPrepared(const std::string& key) {
    auto it = prepared_.find(key);
    if (it == prepared_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.order);
    return &it->second.name;
}

void PgConnection::rememberPrepared(const std::string& key, std::string name) {
    // The same new text twice in one pipeline: the first name serves, the
    // other is left on the server until the connection ends.
    if (prepared_.count(key)) return;
    while (prepared_.size() >= capacity_) {
        auto old = prepared_.find(lru_.back());
        // Deallocating may fail in an aborted transaction; the name is then
        // simply left on the server until the connection ends.
        ++roundTrips_;
        ++commandsSent_;
        ResultPtr d(PQexec(conn_, ("DEALLOCATE " + old->second.name).c_str()), PQclear);
        prepared_.erase(old);
        lru_.pop_back();
    }
    lru_.push_front(key);
    auto& entry = prepared_[key];
    entry.name = std::move(name);
    entry.order = lru_.begin();
}

PgConnection::Outgoing PgConnection::outgoing(std::string_view sql, std::span<const Value> params) {
    Outgoing out;
    // The key is built where the last one was, without an allocation; only
    // a statement to prepare keeps a copy of it.
    preparedKey(keyScratch_, sql, params);
    out.params = params;
    if (const std::string* cached = findPrepared(keyScratch_)) {
        out.name = *cached;
    } else {
        out.key = keyScratch_;
        out.name = "sqldb_" + std::to_string(++nextStatement_);
        out.parse = std::string(sql);
    }
    return out;
}

PgConnection::Pipeline PgConnection::pipelined(std::span<Outgoing> statements) {
    std::vector<std::string> commands;
    commands.swap(deferred_);
    deferredBegin_ = false;
    // The transaction's BEGIN and lock go after the settings they are to
    // run under and before everything else.
    std::size_t lockAt = commands.size();
    const bool takesLock = std::exchange(lockPending_, false);
    if (takesLock) {
        auto firstOther = std::find_if(commands.begin(), commands.end(),
                                       [](const std::string& command) { return !command.starts_with("SET "); });
        lockAt = static_cast<std::size_t>(firstOther - commands.begin()) + 1;
        commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(lockAt - 1), {"BEGIN", takeLock_});
    }
    // What each command sent is, in order: its results end with a null.
    enum class Kind { Deferred, Lock, ProbeParse, Probe, Parse, Statement };
    struct Sent {
        Kind kind;
        Outgoing* statement = nullptr;
    };
    std::vector<Sent> sentOrder;
    sentOrder.reserve(2 * (commands.size() + statements.size()) + 2);
    std::string probe;
    probe.swap(statementProbe_);
    untouched_ = false;
    ++roundTrips_;
    commandsSent_ += commands.size() + statements.size() + (probe.empty() ? 0 : 1);
    bool sent = PQenterPipelineMode(conn_) == 1;
    // BEGIN, ROLLBACK and the savepoints are few texts, sent again and
    // again: prepared once, like statements, the server does not parse them
    // each time. Settings, whose values vary, go as they stand.
    std::vector<Outgoing> transactionCommands;
    transactionCommands.reserve(commands.size());
    for (std::size_t at = 0; at < commands.size(); ++at) {
        const std::string& command = commands[at];
        if (command.starts_with("SET ")) {
            sent = sent && PQsendQueryParams(conn_, command.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            sentOrder.push_back({Kind::Deferred});
            continue;
        }
        Outgoing& prepared = transactionCommands.emplace_back(outgoing(command, {}));
        if (!prepared.parse.empty()) {
            sent = sent && PQsendPrepare(conn_, prepared.name.c_str(), prepared.parse.c_str(), 0, nullptr) == 1;
            sentOrder.push_back({Kind::Parse, &prepared});
        }
        sent = sent && PQsendQueryPrepared(conn_, prepared.name.c_str(), 0, nullptr, nullptr, nullptr, 0) == 1;
        sentOrder.push_back({takesLock && at == lockAt ? Kind::Lock : Kind::Deferred});
    }
    if (!probe.empty()) {
        if (probe != statementProbeReady_) {
            // Under a name of its own: one prepared before (another query, or
            // a parse whose answer was lost) is simply left until the end.
            statementProbeReady_.clear();
            probeName_ = "sqldb_probe" + std::to_string(++nextStatement_);
            sent = sent && PQsendPrepare(conn_, probeName_.c_str(), probe.c_str(), 0, nullptr) == 1;
            sentOrder.push_back({Kind::ProbeParse});
        }
        sent = sent && PQsendQueryPrepared(conn_, probeName_.c_str(), 0, nullptr, nullptr, nullptr, 0) == 1;
        sentOrder.push_back({Kind::Probe});
    }
    for (auto& statement : statements) {
        if (!statement.parse.empty()) {
            std::vector<unsigned> types;
            types.reserve(statement.params.size());
            for (const auto& v : statement.params) types.push_back(pgParameterType(v));
            sent = sent && PQsendPrepare(conn_, statement.name.c_str(), statement.parse.c_str(),
                                         static_cast<int>(types.size()), types.data()) == 1;
            sentOrder.push_back({Kind::Parse, &statement});
        }
        PgParameters wire(statement.params);
        sent = sent && PQsendQueryPrepared(conn_, statement.name.c_str(), wire.count(), wire.values(), wire.lengths(),
                                           wire.formats(), 0) == 1;
        sentOrder.push_back({Kind::Statement, &statement});
    }
    sent = sent && PQpipelineSync(conn_) == 1;
    // Each command's results end with a null, and the sync ends them all.
    // The last statement's result comes last; the first failure is the one
    // to tell (the commands after it were skipped).
    Pipeline out{ResultPtr(nullptr, PQclear), ResultPtr(nullptr, PQclear), false, false, ResultPtr(nullptr, PQclear)};
    out.tookPendingLock = takesLock;
    std::size_t command = 0;
    while (sent) {
        awaitAnswer();
        pg_result* r = PQgetResult(conn_);
        if (!r) {
            if (PQstatus(conn_) != CONNECTION_OK) break;
            ++command;
            continue;
        }
        auto status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            out.answered = true;
            answeredAt_ = Clock::now();
            break;
        }
        const Sent what = command < sentOrder.size() ? sentOrder[command] : Sent{Kind::Deferred};
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (status == PGRES_FATAL_ERROR && !out.failure) {
            out.failure.reset(r);
        } else if (ok && what.kind == Kind::Lock) {
            out.lock.reset(r);
        } else if (ok && what.kind == Kind::ProbeParse) {
            statementProbeReady_ = probe;
            PQclear(r);
        } else if (ok && what.kind == Kind::Probe) {
            probedWithStatement_ = wholeNumberOf(r);
            PQclear(r);
        } else if (ok && what.kind == Kind::Parse) {
            what.statement->parsed = true;
            PQclear(r);
        } else if (ok) {
            out.statement.reset(r);
        } else {
            PQclear(r);
        }
    }
    PQexitPipelineMode(conn_);
    for (std::span<Outgoing> sentNow : {std::span<Outgoing>(transactionCommands), statements})
        for (auto& statement : sentNow)
            if (statement.parsed) rememberPrepared(statement.key, std::move(statement.name));
    // The list of deferred commands keeps its room for the next ones.
    if (deferred_.empty()) {
        commands.clear();
        deferred_.swap(commands);
    }
    return out;
}

std::optional<std::int64_t> PgConnection::wholeNumberOf(pg_result* result) {
    if (PQntuples(result) != 1 || PQnfields(result) < 1 || PQgetisnull(result, 0, 0)) return std::nullopt;
    std::int64_t value = 0;
    const char* text = PQgetvalue(result, 0, 0);
    if (std::from_chars(text, text + std::char_traits<char>::length(text), value).ec != std::errc())
        return std::nullopt;
    return value;
}

void PgConnection::probeWithNextStatement(std::string sql) {
    statementProbe_ = std::move(sql);
    probedWithStatement_.reset();
}

std::optional<std::int64_t> PgConnection::takeStatementProbe() {
    statementProbe_.clear();
    auto answered = probedWithStatement_;
    probedWithStatement_.reset();
    return answered;
}

PgConnection::ResultPtr PgConnection::submitOnce(std::string_view sql, std::span<const Value> params) {
    Outgoing statement = outgoing(sql, params);
    if (statement.parse.empty() && deferred_.empty() && statementProbe_.empty() && !lockPending_) {
        PgParameters wire(params);
        untouched_ = false;
        ++roundTrips_;
        ++commandsSent_;
        ResultPtr r = PQsendQueryPrepared(conn_, statement.name.c_str(), wire.count(), wire.values(), wire.lengths(),
                                          wire.formats(), 0) == 1
                          ? lastResult()
                          : ResultPtr(nullptr, PQclear);
        if (!r) failConnection(kNoAnswer);
        answeredAt_ = Clock::now();
        auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(r.release());
        return r;
    }
    // A new text is parsed in the same round trip as it runs, after the
    // commands that waited for it (and the transaction's BEGIN and lock).
    Pipeline done = pipelined({&statement, 1});
    if (done.tookPendingLock && settlePendingLock(done)) {
        Outgoing again = outgoing(sql, params);
        return checkedAnswer(pipelined({&again, 1}));
    }
    return checkedAnswer(std::move(done));
}

PgConnection::ResultPtr PgConnection::checkedAnswer(Pipeline done) {
    if (PQstatus(conn_) != CONNECTION_OK) failConnection(kConnectionBroke);
    if (done.failure) fail(done.failure.release());
    if (!done.answered || !done.statement) failConnection(kNoAnswer);
    return std::move(done.statement);
}

PgConnection::ResultPtr PgConnection::submit(std::string_view sql, std::span<const Value> params) {
    requireOpen();
    if (lost_)
        throw DbError(ErrorCode::Transaction,
                      "The transaction was undone when a statement in it failed; roll it back before going on.", 3930);
    applyLimits();
    // A failing statement in an explicit transaction undoes only itself, as
    // on the embedded engine; batch units guard their own statements. Right
    // after the write lock, beginning the transaction again undoes it.
    const bool guard = level_ > 0 && units_.empty() && transactionStatus() == PQTRANS_INTRANS;
    const bool again = guard && beginsAgainHere();
    if (guard && !again) defer("SAVEPOINT sqldb_statement");
    try {
        auto r = submitOnce(sql, params);
        if (guard && !again) releaseSavepoint("sqldb_statement");
        return r;
    } catch (const DbError& e) {
        if (e.code() == ErrorCode::Conflict) {
            // The server chose this transaction to give way: its locks must
            // go now, so that the other one can finish.
            abandonTransaction();
        } else if (again && transactionStatus() != PQTRANS_IDLE) {
            // Nothing to undo when nothing reached the server.
            if (!untouched_) beginAgain();
        } else if (guard && transactionStatus() != PQTRANS_IDLE) {
            try {
                rollbackToSavepoint("sqldb_statement");
            } catch (const DbError&) {
                abandonTransaction();
            }
            afterRollback();
        } else if (PQtransactionStatus(conn_) == PQTRANS_IDLE) {
            afterRollback();
        }
        throw;
    }
}

void PgConnection::rollbackToSavepoint(const std::string& name) {
    if (!deferred_.empty() && deferred_.back() == "SAVEPOINT " + name) {
        deferred_.pop_back();
        return;
    }
    simple("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
    // A lock taken inside some savepoint may have gone with this one.
    if (!lockSavepoint_.empty()) writeLocked_ = false;
}

void PgConnection::releaseSavepoint(const std::string& name) {
    if (!deferred_.empty() && deferred_.back() == "SAVEPOINT " + name) {
        deferred_.pop_back();
        return;
    }
    defer("RELEASE SAVEPOINT " + name);
}

void PgConnection::breakNextCommit(const std::string& database, CommitBreak how, std::function<void()> then) {
    auto& armed = armedCommitBreak();
    std::lock_guard lock(armed.mutex);
    armed.database = database;
    armed.how = how;
    armed.then = std::move(then);
}

void PgConnection::breakCommitIfArmed() {
    auto& armed = armedCommitBreak();
    CommitBreak how;
    std::function<void()> then;
    {
        std::lock_guard lock(armed.mutex);
        if (armed.database.empty() || armed.database != database_) return;
        armed.database.clear();
        how = armed.how;
        then = std::move(armed.then);
        armed.then = nullptr;
    }
    if (how == CommitBreak::AfterAnswer) {
        breakAfterAnswer_ = std::move(then);
        return;
    }
    if (how == CommitBreak::AfterSending) {
        // The server reads the COMMIT before it sees the connection end.
        std::string text;
        for (const auto& command : deferred_) text += command + "; ";
        deferred_.clear();
        deferredBegin_ = false;
        if (PQsendQuery(conn_, (text + "COMMIT").c_str()) == 1)
            while (PQflush(conn_) == 1) {}
    }
    ::shutdown(PQsocket(conn_), SHUT_RDWR);
    if (then) then();
}

void PgConnection::breakAnsweredCommit() {
    if (!breakAfterAnswer_) return;
    const auto then = std::move(*breakAfterAnswer_);
    breakAfterAnswer_.reset();
    ::shutdown(PQsocket(conn_), SHUT_RDWR);
    if (then) then();
}

void PgConnection::endTransaction(const char* sql) {
    writeLocked_ = false;
    // The savepoints of the units still open go with the transaction: a unit
    // ended after it (a text whose COMMIT TRAN ended the transaction a text
    // before it began) has nothing left to release or undo.
    for (auto& unit : units_) unit.alive = false;
    if ((deferredBegin_ || lockPending_) && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
        // Settings deferred with it are not made either.
        deferred_.clear();
        deferredBegin_ = false;
        lockPending_ = false;
        whenLockTaken_ = nullptr;
        afterRollback();
        return;
    }
    // The end of the transaction releases its savepoints: a release still
    // waiting to be sent would be a statement for nothing.
    std::erase_if(deferred_, [](const std::string& command) { return command.starts_with("RELEASE SAVEPOINT "); });
    simple(sql);
}

void PgConnection::abandonTransaction() {
    writeLocked_ = false;
    if ((deferredBegin_ || lockPending_) && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
        deferred_.clear();
        deferredBegin_ = false;
        lockPending_ = false;
        whenLockTaken_ = nullptr;
        afterRollback();
    } else if (inTransaction()) {
        deferred_.clear();
        deferredBegin_ = false;
        ++roundTrips_;
        ++commandsSent_;
        ResultPtr r(PQexec(conn_, "ROLLBACK"), PQclear);
    }
    for (auto& unit : units_) unit.alive = false;
    explicitIsSavepoint_ = false;
    commitWhenExplicitEnds_ = false;
    // Until the caller ends its explicit transaction, nothing runs on its
    // own outside it by mistake.
    if (level_ > 0) lost_ = true;
    afterRollback();
}

std::int64_t PgConnection::lastIdentity() {
    // Asked right after an INSERT that drew identities: lastval() is the last
    // value drawn from any sequence by this session, which is that one.
    auto rs = query("SELECT pg_catalog.lastval()");
    return rs.rowCount() ? rs.at(0, 0).toInteger() : 0;
}

ResultSet PgConnection::query(std::string_view sql, std::span<const Value> params) {
    auto r = submit(sql, params);
    return readPgResult(r.get());
}

std::int64_t PgConnection::run(std::string_view sql, std::span<const Value> params) {
    auto r = submit(sql, params);
    const char* tuples = PQcmdTuples(r.get());
    std::int64_t n = 0;
    if (tuples && *tuples) std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), n);
    return n;
}

// ---- transactions ------------------------------------------------------------

void PgConnection::beginWriting(const std::string& start, const std::string& undo) {
    const bool savepoint = start != "BEGIN";
    if (savepoint && writeLocked_ && transactionStatus() == PQTRANS_INTRANS) {
        // The transaction holds the lock already: taking it again cannot wait.
        defer(start);
        return;
    }
    // The wait for the lock is a lock wait like any other: the busy timeout
    // and the command's time limit bound it.
    const bool limited = deadline_ != Clock::time_point::max();
    applyLimits(false, true);
    std::optional<std::int64_t> counter;
    try {
        // BEGIN (or the savepoint) and the lock, which reads the counter
        // too, as statements prepared once: one round trip, nothing planned
        // again.
        defer(start);
        Outgoing lock = outgoing(takeLock_, {});
        ResultPtr taken = checkedAnswer(pipelined({&lock, 1}));
        if (!readCounter_.empty()) {
            if (PQntuples(taken.get()) == 0) {
                // No row to read, so the lock was not taken with it.
                counterSeen_ = false;
                Outgoing alone = outgoing(takeWriteLockAlone(), {});
                checkedAnswer(pipelined({&alone, 1}));
            } else {
                counter = counterTakenWithLock(taken.get());
            }
        }
    } catch (const DbError& e) {
        if (inTransaction()) simple(undo);
        if (!inTransaction()) afterRollback();
        // Without a time limit of its own only the lock wait can run out
        // (a statement timeout left from an earlier command, see applyLimits).
        if (e.code() == ErrorCode::Timeout && !limited) {
            WriterWait::ranOut();
            throw pgError("55P03", "");
        }
        throw;
    }
    writeLocked_ = true;
    lockSavepoint_ = savepoint ? start.substr(start.find(' ') + 1) : std::string();
    untouched_ = !savepoint;
    ++lockNumber_;
    counterAtLock_ = counter;
}

std::optional<std::int64_t> PgConnection::counterTakenWithLock(pg_result* taken) {
    auto row = counterRowOf(taken);
    if (!row) return std::nullopt;
    counterSeen_ = true;
    // Its xmax is read after the lock: a row that no transaction changed or
    // locked by then is the newest, as every writer that changes it holds
    // the lock, which this one holds now.
    if (row->xmax == "0" ||
        (counterChecked_ && counterChecked_->value == row->value && counterChecked_->xmax == row->xmax))
        return row->value;
    Outgoing read = outgoing(readCounter_, {});
    counterChecked_ = counterRowOf(checkedAnswer(pipelined({&read, 1})).get());
    return counterChecked_ ? std::optional<std::int64_t>(counterChecked_->value) : std::nullopt;
}

bool PgConnection::mayDeferLock() const {
    return (readCounter_.empty() || counterSeen_) &&
           std::all_of(deferred_.begin(), deferred_.end(),
                       [](const std::string& command) { return command.starts_with("SET "); });
}

void PgConnection::takePendingLock() {
    // The wait is bounded as beginWriting bounds it.
    const bool limited = deadline_ != Clock::time_point::max();
    applyLimits(false, true);
    Pipeline done = pipelined({});
    try {
        settlePendingLock(done);
    } catch (const DbError& e) {
        if (e.code() == ErrorCode::Timeout && !limited) {
            WriterWait::ranOut();
            throw pgError("55P03", "");
        }
        throw;
    }
}

void PgConnection::whenWriteLockTaken(std::function<void()> then) {
    if (lockPending_) whenLockTaken_ = std::move(then);
    else then();
}

bool PgConnection::settlePendingLock(Pipeline& done) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        whenLockTaken_ = nullptr;
        failConnection(kConnectionBroke);
    }
    if (done.lock) {
        if (!readCounter_.empty() && PQntuples(done.lock.get()) == 0) {
            // The counter's row was gone, and the lock (taken as the row is
            // read) with it: what ran behind it ran without the lock. It is
            // undone, and the transaction begins again with the lock taken
            // as beginWriting takes it (alone, where no row is read), for
            // the caller to send its statements again.
            counterSeen_ = false;
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE) simple("ROLLBACK");
            afterRollback();
            try {
                beginWriting("BEGIN", "ROLLBACK");
            } catch (const DbError&) {
                lockPending_ = true;
                writeLocked_ = true;
                untouched_ = true;
                throw;
            }
            if (auto taken = std::exchange(whenLockTaken_, nullptr)) taken();
            return true;
        }
        if (auto taken = std::exchange(whenLockTaken_, nullptr)) taken();
        // A statement that failed behind the lock aborted the transaction:
        // the counter is read again as it begins again.
        counterAtLock_ = readCounter_.empty() || done.failure ? std::nullopt : counterTakenWithLock(done.lock.get());
        return false;
    }
    if (!done.failure) failConnection(kNoAnswer);
    // BEGIN or the lock failed, and what came after it was skipped: the
    // transaction is begun again, empty, its BEGIN and lock waiting for the
    // next statement.
    ResultPtr failure = std::move(done.failure);
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) simple("ROLLBACK");
    afterRollback();
    lockPending_ = true;
    writeLocked_ = true;
    untouched_ = true;
    lockSavepoint_.clear();
    counterAtLock_.reset();
    fail(failure.release());
}

void PgConnection::setLockCounter(const std::string& table, const std::string& column) {
    // The lock in the scan's filter: it is taken as the row is read, before
    // the row's xmax is (which tells whether the row read is the newest).
    takeLock_ = "SELECT " + column + ", xmax FROM " + table + " WHERE " + kWriteLock + " IS NOT NULL";
    readCounter_ = "SELECT " + column + ", xmax FROM " + table + " LIMIT 1";
    counterChecked_.reset();
    counterSeen_ = false;
}

std::optional<PgConnection::CounterRow> PgConnection::counterRowOf(pg_result* result) {
    auto value = wholeNumberOf(result);
    if (!value || PQnfields(result) < 2 || PQgetisnull(result, 0, 1)) return std::nullopt;
    return CounterRow{*value, PQgetvalue(result, 0, 1)};
}

bool PgConnection::beginsAgainHere() const {
    return untouched_ && writeLocked_ && lockSavepoint_.empty() && level_ > 0 && !explicitIsSavepoint_ &&
           units_.empty() && transactionStatus() == PQTRANS_INTRANS;
}

void PgConnection::beginAgain() {
    // ROLLBACK travels with BEGIN, the lock and the probe: one round trip,
    // as ROLLBACK TO SAVEPOINT would be.
    deferred_.assign(1, "ROLLBACK");
    deferredBegin_ = false;
    writeLocked_ = false;
    afterRollback();
    // Undoing is no part of the failed command: its time limit (which may
    // be what failed it) does not bound the wait, the busy timeout does.
    const auto deadline = std::exchange(deadline_, Clock::time_point::max());
    try {
        beginWriting("BEGIN", "ROLLBACK");
    } catch (const DbError&) {
        abandonTransaction();
    }
    deadline_ = deadline;
}

void PgConnection::beginTransaction() {
    requireOpen();
    if (level_ == 0) {
        if (!inTransaction()) {
            // An explicit transaction writes, as BEGIN IMMEDIATE on a file.
            // Its BEGIN and lock go with its first statement where they can.
            if (mayDeferLock()) {
                lockPending_ = true;
                writeLocked_ = true;
                lockSavepoint_.clear();
                untouched_ = true;
                ++lockNumber_;
                counterAtLock_.reset();
            } else {
                beginWriting("BEGIN", "ROLLBACK");
            }
            explicitIsSavepoint_ = false;
        } else {
            defer("SAVEPOINT sqldb_tran");
            explicitIsSavepoint_ = true;
        }
    }
    ++level_;
}

void PgConnection::commitTransaction() {
    if (level_ == 0)
        throw DbError(ErrorCode::Transaction, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.",
                      3902);
    requireOpen();
    if (level_ > 1) {
        --level_;
        return;
    }
    level_ = 0;
    if (lost_ || PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        lost_ = false;
        explicitIsSavepoint_ = false;
        commitWhenExplicitEnds_ = false;
        if (inTransaction()) endTransaction("ROLLBACK");
        units_.clear();
        afterRollback();
        throw DbError(ErrorCode::Transaction,
                      "The transaction cannot be committed: it was undone when a statement in it failed.", 3930);
    }
    if (explicitIsSavepoint_) {
        explicitIsSavepoint_ = false;
        releaseSavepoint("sqldb_tran");
        if (commitWhenExplicitEnds_) {
            commitWhenExplicitEnds_ = false;
            endTransaction("COMMIT");
        }
        return;
    }
    try {
        breakCommitIfArmed();
        endTransaction("COMMIT");
    } catch (const DbError&) {
        breakAfterAnswer_.reset();
        // A failed COMMIT (a serialization failure found at the end) leaves no transaction.
        for (auto& unit : units_) unit.alive = false;
        afterRollback();
        throw;
    }
    breakAnsweredCommit();
}

void PgConnection::rollbackTransaction() {
    if (level_ == 0)
        throw DbError(ErrorCode::Transaction,
                      "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3903);
    requireOpen();
    level_ = 0;
    afterRollback();
    if (lost_ || !explicitIsSavepoint_) {
        lost_ = false;
        explicitIsSavepoint_ = false;
        commitWhenExplicitEnds_ = false;
        if (inTransaction()) endTransaction("ROLLBACK");
        units_.clear();
        return;
    }
    explicitIsSavepoint_ = false;
    rollbackToSavepoint("sqldb_tran");
    if (commitWhenExplicitEnds_) {
        commitWhenExplicitEnds_ = false;
        endTransaction("COMMIT");
    }
}

std::size_t PgConnection::openUnit(UnitMode mode) {
    requireOpen();
    // A unit that writes takes the database's write lock first (again inside
    // a transaction that began reading); one that only reads takes none.
    const bool writes = mode == UnitMode::Immediate;
    std::size_t index = units_.size();
    UnitFrame frame;
    frame.levelAtStart = level_;
    if (!inTransaction()) {
        if (writes) beginWriting("BEGIN", "ROLLBACK");
        else defer("BEGIN");
        frame.ownsTransaction = true;
    } else if (beginsAgainHere()) {
        frame.beginsAgainAt = lockNumber_;
    } else {
        frame.savepoint = "sqldb_unit" + std::to_string(index);
        const std::string start = "SAVEPOINT " + frame.savepoint;
        if (writes)
            beginWriting(start, "ROLLBACK TO SAVEPOINT " + frame.savepoint + ";RELEASE SAVEPOINT " + frame.savepoint);
        else defer(start);
    }
    units_.push_back(frame);
    return index;
}

void PgConnection::commitUnit(std::size_t index) {
    if (index >= units_.size()) return;
    auto frame = units_[index];
    units_.resize(index);
    if (!conn_ || !frame.alive) return;
    if (frame.ownsTransaction) {
        if (level_ > 0 && explicitIsSavepoint_) {
            // BEGIN TRAN inside the batch is still open: its end decides.
            commitWhenExplicitEnds_ = true;
        } else if (level_ == 0 && inTransaction()) {
            try {
                endTransaction("COMMIT");
            } catch (const DbError&) {
                afterRollback();
                throw;
            }
        }
    } else if (!frame.beginsAgainAt) {
        releaseSavepoint(frame.savepoint);
    }
}

void PgConnection::rollbackUnit(std::size_t index) {
    if (index >= units_.size()) return;
    auto frame = units_[index];
    units_.resize(index);
    if (!conn_ || !frame.alive) return;
    afterRollback();
    if (frame.ownsTransaction) {
        if (inTransaction()) endTransaction("ROLLBACK");
        level_ = 0;
        lost_ = false;
        explicitIsSavepoint_ = false;
        commitWhenExplicitEnds_ = false;
        return;
    }
    if (!frame.beginsAgainAt) {
        rollbackToSavepoint(frame.savepoint);
    } else if (inTransaction() && lockNumber_ == frame.beginsAgainAt && !untouched_) {
        // Still the transaction the unit began in, and something ran since.
        beginAgain();
    }
    if (level_ > frame.levelAtStart) {
        // Transactions begun inside the batch went with its savepoint.
        level_ = frame.levelAtStart;
        if (frame.levelAtStart == 0) explicitIsSavepoint_ = false;
    }
}

// ---- errors ------------------------------------------------------------------

int engineErrorNumber(const char* detail) {
    static constexpr std::string_view kPrefix = "T-SQL error ";
    if (!detail) return 0;
    std::string_view text(detail);
    if (text.substr(0, kPrefix.size()) != kPrefix) return 0;
    int number = 0;
    for (char c : text.substr(kPrefix.size())) {
        if (c < '0' || c > '9' || number > 100000000) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

DbError pgError(std::string_view sqlState, std::string_view message) {
    struct Rule {
        std::string_view state;  // a full SQLSTATE, or its two-character class
        ErrorCode code;
        int native;
        const char* text;  // the engine's own words, when the server's carry values
    };
    static constexpr Rule rules[] = {
        {"57014", ErrorCode::Timeout, 0, "Query timeout expired"},
        {"55P03", ErrorCode::Busy, 1222, "Lock request time out period exceeded."},
        {"40P01", ErrorCode::Conflict, 1205,
         "The transaction was deadlocked on lock resources with another process and was undone. Rerun the "
         "transaction."},
        {"40001", ErrorCode::Conflict, 3960,
         "The transaction could not be serialized with another one changing the same rows and was undone. Rerun "
         "the transaction."},
        {"23505", ErrorCode::Constraint, 2627, nullptr},
        {"23502", ErrorCode::Constraint, 515, nullptr},
        {"23503", ErrorCode::Constraint, 547, nullptr},
        {"23514", ErrorCode::Constraint, 547, nullptr},
        {"23", ErrorCode::Constraint, 0, nullptr},
        {"42P01", ErrorCode::NoSuchTable, 208, nullptr},
        {"3F000", ErrorCode::NoSuchTable, 208, nullptr},
        {"3D000", ErrorCode::NoSuchTable, 911, nullptr},
        {"42703", ErrorCode::NoSuchColumn, 207, nullptr},
        {"42601", ErrorCode::Syntax, 102, nullptr},
        {"22012", ErrorCode::DivideByZero, 8134, "Divide by zero error encountered."},
        {"22003", ErrorCode::Conversion, 8115, nullptr},
        {"22001", ErrorCode::Constraint, 8152, "String or binary data would be truncated."},
        {"22", ErrorCode::Conversion, 245, nullptr},
        {"25P02", ErrorCode::Transaction, 3930,
         "The transaction was undone when a statement in it failed; roll it back before going on."},
        {"25", ErrorCode::Transaction, 0, nullptr},
        {"P0001", ErrorCode::Raised, 50000, nullptr},
        {kRefusedState, ErrorCode::Refused, 8114, nullptr},
    };
    for (const auto& rule : rules) {
        if (sqlState.substr(0, rule.state.size()) != rule.state) continue;
        if (rule.text) return DbError(rule.code, rule.text, rule.native);
        std::string text(message);
        if (rule.code == ErrorCode::Conversion || rule.code == ErrorCode::Constraint) {
            // The server quotes the offending value after a colon; it may be
            // anything a user typed, so it stays out of the message.
            auto colon = text.find(": \"");
            if (colon != std::string::npos) text.erase(colon);
        }
        return DbError(rule.code, text, rule.native);
    }
    return DbError(ErrorCode::Other, std::string(message), 0);
}

bool isConnectionFailure(std::string_view message) {
    for (std::string_view start : {kCannotConnect, kConnectionBroke, kNoAnswer})
        if (message.substr(0, start.size()) == start) return true;
    return false;
}

bool asksForPassword(std::string_view message) {
    return message.find("no password supplied") != std::string_view::npos;
}

}  // namespace sqldb
