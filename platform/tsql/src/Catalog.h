#pragma once
// What the generator needs to know of the tables of one connection: columns
// with their T-SQL types, keys and collation. Loaded on demand from the
// backend's own catalogue (a CatalogSource) and kept until a change of that
// table is seen.

#include <cstdint>
#include <memory>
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
