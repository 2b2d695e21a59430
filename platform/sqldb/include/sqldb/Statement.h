#pragma once
// A prepared SQLite statement with Value binding and reading, and the
// per-connection cache of prepared statements keyed by their SQL text.

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sqldb/ColumnType.h"
#include "sqldb/ResultSet.h"
#include "sqldb/TextKeyedMap.h"
#include "sqldb/Value.h"

struct sqlite3_stmt;

namespace sqldb {

class Database;

class Statement {
public:
    Statement() = default;
    // Prepares the first statement of sql; tail (if given) receives the rest.
    Statement(Database& db, std::string_view sql, std::string_view* tail = nullptr);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* handle() const { return stmt_; }
    Database& database() const { return *db_; }
    std::string sql() const;

    int parameterCount() const;
    void bind(int index, const Value& value);  // 1-based
    // The same without a copy of a text or blob: the value must stay as it is
    // until the statement is reset (a caller's value that outlives the run).
    void bindKept(int index, const Value& value);
    void bindAll(std::span<const Value> values);
    void clearBindings();
    void reset();

    // Advances; true when a row is ready. Throws DbError (with the pending
    // error of a SQL function when one failed).
    bool step();
    // Runs to the end, discarding rows; returns the number of rows changed.
    std::int64_t run();

    int columnCount() const;
    std::string columnName(int i) const;
    Value column(int i) const;
    // Metadata from SQLite: declared type, base table and column, key and identity flags.
    Column describeColumn(int i) const;
    bool readOnly() const;

    // Steps through all rows into a result set described by describeColumn.
    ResultSet readAll();
    // Same, with the caller's column descriptions (one per result column).
    ResultSet readAll(std::vector<Column> columns);

private:
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Prepared statements kept by SQL text, least recently used dropped first.
// acquire() hands out a statement reset and unbound; when the cached one is in
// use (a nested run of the same text) a fresh one is prepared for the caller.
class StatementCache {
public:
    class Lease {
    public:
        Lease(std::shared_ptr<Statement> stmt) : stmt_(std::move(stmt)) {}
        ~Lease();
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = default;
        Statement& operator*() const { return *stmt_; }
        Statement* operator->() const { return stmt_.get(); }

    private:
        std::shared_ptr<Statement> stmt_;
    };

    // Where a caller that runs one text again and again (a plan's step) found
    // its statement last. A long text's look-up reads the text and the key
    // whole, both long gone from the processor's caches between two runs;
    // the place finds the entry without reading either. It holds while no
    // entry has left the cache since it was taken, and only for this cache.
    class Place {
    private:
        friend class StatementCache;
        const StatementCache* cache_ = nullptr;
        std::uint64_t epoch_ = 0;
        void* entry_ = nullptr;
    };

    StatementCache(Database& db, std::size_t capacity = 256);
    Lease acquire(std::string_view sql);
    // The same, for a caller that always asks this place for the same text.
    Lease acquire(std::string_view sql, Place& place);
    void clear();
    std::size_t size() const { return map_.size(); }

private:
    struct Entry {
        std::shared_ptr<Statement> stmt;
        std::uint64_t lastUse = 0;
    };
    using Map = TextKeyedMap<Entry>;
    Lease lend(Map::value_type& entry, std::string_view sql);
    void dropLeastRecentlyUsed(const Entry& kept);

    Database& db_;
    std::size_t capacity_;
    std::uint64_t uses_ = 0;
    // Changes whenever an entry leaves the map (never the same in two
    // caches): a place taken before then may point at a node that is gone.
    std::uint64_t epoch_;
    Map map_;
};

}  // namespace sqldb
