/*
 * Runs SQL as SQLite prepared statements and keeps prepared ones for use again. A Statement owns
 * one handle: it is prepared in the constructor, bound, then stepped; run() and readAll() loop
 * over step(), where the Database is told of the run and errors become exceptions. StatementCache
 * keeps statements by text and lends them as Leases, which reset and unbind them when they end. A
 * Place remembers an entry between calls and holds good only while the cache's epoch stays the
 * same.
 */
#include "sqldb/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/SqliteValues.h"

namespace sqldb {

Statement::Statement(Database& db, std::string_view sql, std::string_view* tail) : db_(&db) {
    const char* rest = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, &rest);
    if (rc != SQLITE_OK) {
        // The error is taken first, as finalizing may replace the handle's message. A constructor
        // that throws never reaches the destructor, so the release is done here.
        auto err = sqliteError(db.handle(), rc);
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw err;
    }
    if (tail)
        *tail = rest ? std::string_view(rest, static_cast<std::size_t>(sql.data() + sql.size() - rest))
                     : std::string_view();
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

std::string Statement::sql() const { return stmt_ ? sqlite3_sql(stmt_) : ""; }

int Statement::parameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

void Statement::bind(int index, const Value& value) { bindValue(stmt_, index, value); }

void Statement::bindKept(int index, const Value& value) { bindValue(stmt_, index, value, false); }

// SQLite numbers parameters from 1, the span from 0. With three parameters and two values, ?1 and
// ?2 are bound and the third keeps its earlier binding, or NULL.
void Statement::bindAll(std::span<const Value> values) {
    int n = parameterCount();
    for (int i = 0; i < n && i < static_cast<int>(values.size()); ++i) bindValue(stmt_, i + 1, values[i]);
}

void Statement::clearBindings() {
    if (stmt_) sqlite3_clear_bindings(stmt_);
}

void Statement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

bool Statement::step() {
    // A statement is busy from its first row until it ends or is reset, so this is called once a
    // run and not for each row.
    if (db_->guarded() && !sqlite3_stmt_busy(stmt_)) db_->beforeStatement(!sqlite3_stmt_readonly(stmt_));
    int rc = sqlite3_step(stmt_);
    db_->endWriterWait();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    auto pending = db_->takePendingError();
    // A pending error of the Database goes before SQLite's code. Either is copied before the
    // reset, which can change what the handle reports; the reset lets the next step() begin a new
    // run.
    auto err = pending ? *pending : sqliteError(db_->handle(), rc);
    sqlite3_reset(stmt_);
    db_->afterFailure();
    throw err;
}

// If 3 rows are updated and triggers write 5 more, the total grows by 8 and 3 is returned.
std::int64_t Statement::run() {
    auto before = sqlite3_total_changes64(db_->handle());
    while (step()) {}
    // The rows the statement itself changed, as a server counts them: not
    // the rows its triggers wrote besides (a statement that changed nothing
    // leaves the count of an earlier one standing, hence the total first).
    if (sqlite3_total_changes64(db_->handle()) == before) return 0;
    return sqlite3_changes64(db_->handle());
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Statement::columnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

Value Statement::column(int i) const { return readColumn(stmt_, i); }

bool Statement::readOnly() const { return stmt_ ? sqlite3_stmt_readonly(stmt_) != 0 : true; }

Column Statement::describeColumn(int i) const {
    Column c;
    c.name = columnName(i);
    if (const char* decl = sqlite3_column_decltype(stmt_, i)) c.declaredType = decl;
    c.type = parseTypeName(c.declaredType);
    const char* schema = sqlite3_column_database_name(stmt_, i);
    const char* table = sqlite3_column_table_name(stmt_, i);
    const char* origin = sqlite3_column_origin_name(stmt_, i);
    // For SELECT a AS b FROM t the name is b and the base column a; an expression such as count(*)
    // has no table or origin, so its base fields are not filled in.
    if (table && origin) {
        c.baseCatalog = schema ? schema : "main";
        c.baseTable = table;
        c.baseColumn = origin;
        const char* dataType = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoinc = 0;
        if (sqlite3_table_column_metadata(db_->handle(), schema, table, origin, &dataType, &collation, &notNull,
                                          &primaryKey, &autoinc) == SQLITE_OK) {
            c.nullable = notNull == 0;
            c.key = primaryKey != 0;
            c.identity = autoinc != 0;
        }
    }
    return c;
}

ResultSet Statement::readAll() {
    std::vector<Column> cols;
    int n = columnCount();
    cols.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) cols.push_back(describeColumn(i));
    return readAll(std::move(cols));
}

ResultSet Statement::readAll(std::vector<Column> columns) {
    ResultSet rs(std::move(columns));
    int n = columnCount();
    std::size_t rows = 0, room = 0;
    while (step()) {
        // Grow fourfold: big results are moved and paged in far less often
        // than with the vector's own doubling.
        if (rows == room) {
            // Room goes 0, 16, 64, 256: the 17th row makes room for 64.
            room = std::max<std::size_t>(room * 4, 16);
            rs.reserveRows(room);
        }
        for (int i = 0; i < n; ++i) rs.appendValue(columnRef(stmt_, i));
        ++rows;
    }
    rs.shrinkToFit();
    return rs;
}

StatementCache::Lease::~Lease() {
    if (stmt_ && stmt_->valid()) {
        sqlite3_reset(stmt_->handle());
        sqlite3_clear_bindings(stmt_->handle());
    }
}

namespace {

// Numbers are unique across all caches, so a Place left from a destroyed cache does not match a
// new one at the same address.
std::uint64_t nextCacheEpoch() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

StatementCache::StatementCache(Database& db, std::size_t capacity)
    : db_(db), capacity_(capacity), epoch_(nextCacheEpoch()) {}

StatementCache::Lease StatementCache::lend(Map::value_type& entry, std::string_view sql) {
    entry.second.lastUse = ++uses_;
    // A count of 1 means the map alone holds it. One already lent is still in use, so a second is
    // prepared that belongs to its lease alone.
    if (entry.second.stmt.use_count() == 1) return Lease(entry.second.stmt);
    return Lease(std::make_shared<Statement>(db_, sql));
}

StatementCache::Lease StatementCache::acquire(std::string_view sql) {
    Place unused;
    return acquire(sql, unused);
}

StatementCache::Lease StatementCache::acquire(std::string_view sql, Place& place) {
    if (place.cache_ == this && place.epoch_ == epoch_) {
        auto& entry = *static_cast<Map::value_type*>(place.entry_);
        // A place is asked for one text; its length is a cheap guard.
        if (entry.first.size() == sql.size()) return lend(entry, sql);
    }
    auto it = map_.find(sql);
    if (it == map_.end()) {
        auto stmt = std::make_shared<Statement>(db_, sql);
        it = map_.emplace(std::string(sql), Entry{std::move(stmt), 0}).first;
        // The new entry still has lastUse 0 and would be the first to go, so it is named as kept.
        // Dropping changes the epoch, so the place is filled in only afterwards.
        if (map_.size() > capacity_) dropLeastRecentlyUsed(it->second);
    }
    place.cache_ = this;
    place.epoch_ = epoch_;
    place.entry_ = &*it;
    return lend(*it, sql);
}

void StatementCache::dropLeastRecentlyUsed(const Entry& kept) {
    // Only when a text new to a full cache was prepared, which costs far
    // more than this walk.
    auto oldest = map_.end();
    for (auto it = map_.begin(); it != map_.end(); ++it)
        if (&it->second != &kept && (oldest == map_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    if (oldest == map_.end()) return;
    // A lease still out keeps its own share of the statement. Places hold raw pointers to entries,
    // so each erase needs a new epoch.
    map_.erase(oldest);
    epoch_ = nextCacheEpoch();
}

void StatementCache::clear() {
    map_.clear();
    epoch_ = nextCacheEpoch();
}

}  // namespace sqldb
