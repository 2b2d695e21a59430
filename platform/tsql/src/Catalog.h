#pragma once
// What the generator needs to know of the tables of one connection: columns
// with their T-SQL types, keys and collation. Loaded on demand from the
// backend's own catalogue (a CatalogSource) and kept until a change of that
// table is seen.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sqldb/ColumnType.h"

namespace sqldb {
class Database;
class PgConnection;
}  // namespace sqldb

namespace tsql {

struct CatalogColumn {
    std::string name;
    std::string declaredType;
    sqldb::TypeInfo type;
    bool notNull = false;
    bool primaryKey = false;
    bool identity = false;
    bool caseInsensitive = false;  // declared with the TEXTCI collation
};

struct CatalogTable {
    std::string schema;  // "main", "temp" or an attached catalogue
    std::string name;    // as stored
    bool isView = false;
    bool hasIdentity = false;
    // On a server: a table whose rows the connection may hold for its writing
    // transaction (a lock on a row takes the right to change the table).
    bool rowsMayBeHeld = false;
    std::vector<CatalogColumn> columns;

    int findColumn(std::string_view name) const;
};

// How one backend describes its tables to the catalogue.
class CatalogSource {
public:
    virtual ~CatalogSource() = default;
    // The table or view as stored, or null when there is none.
    virtual std::shared_ptr<CatalogTable> load(const std::string& schema, const std::string& name) = 0;
    // A number that changes whenever any connection changes a definition.
    virtual std::int64_t schemaVersion() = 0;
    // Where reading the number costs a round trip of its own: has it read in
    // the round trip of the next statement sent instead (true), for
    // versionReadWithStatement() to tell afterwards. False: read it before.
    virtual bool readVersionWithNextStatement() { return false; }
    // The number as read with that statement, before it ran; nullopt when no
    // statement was sent. Forgets the request either way.
    virtual std::optional<std::int64_t> versionReadWithStatement() { return std::nullopt; }
    // Where the transaction's write lock is yet to be taken, by the next
    // statement sent, and reads the number as it is taken: has that read
    // serve as the look (true), for versionReadWithStatement() to tell
    // afterwards; what ran before it is told can be undone by undoing the
    // batch unit it ran in. False: read it before.
    virtual bool readVersionWithLock() { return false; }
};

std::unique_ptr<CatalogSource> makeSqliteCatalogSource(sqldb::Database& db);
std::unique_ptr<CatalogSource> makePgCatalogSource(sqldb::PgConnection& connection);

class Catalog {
public:
    explicit Catalog(std::unique_ptr<CatalogSource> source) : source_(std::move(source)) {}
    explicit Catalog(sqldb::Database& db) : source_(makeSqliteCatalogSource(db)) {}

    // The table or view, or null when there is none.
    std::shared_ptr<const CatalogTable> table(const std::string& schema, const std::string& name);
    // Changes whenever the table is created, dropped or altered through the engine.
    std::uint64_t version(const std::string& schema, const std::string& name) const;
    // The same by the table's key (see key()), without building it again.
    std::uint64_t versionOf(const std::string& key) const;
    static std::string key(const std::string& schema, const std::string& name);
    std::uint64_t epoch() const { return epoch_; }

    void tableChanged(const std::string& schema, const std::string& name);
    void invalidateAll();
    // Notices schema changes made by other connections (cheap; run once per batch).
    void checkExternalChanges();
    // The same for a text that only reads, without a round trip of its own:
    // the look travels with the text's first statement to the database.
    // False when it cannot (checkExternalChanges() is then due as usual);
    // true, and the text runs, then checkedWithStatement() tells whether the
    // definitions it ran on were current. When they were not they are
    // forgotten, and the text's answer (or error) is to be thrown away and
    // the text run again.
    bool checkWithFirstStatement();
    // The same for a text that writes in a batch unit inside a transaction
    // whose write lock is taken by the text's first statement: the look
    // travels with the lock. When the definitions were not current, the
    // unit is to be rolled back and the text run again.
    bool checkWithWriteLock();
    bool checkedWithStatement();

    // The number object_id() answers for a table: stable for its name.
    static std::int64_t objectId(const std::string& schema, const std::string& name);

private:
    std::unique_ptr<CatalogSource> source_;
    std::unordered_map<std::string, std::shared_ptr<const CatalogTable>> tables_;
    std::unordered_map<std::string, std::uint64_t> versions_;
    std::uint64_t counter_ = 0;
    std::uint64_t epoch_ = 1;
    std::int64_t schemaVersion_ = -1;
};

}  // namespace tsql
