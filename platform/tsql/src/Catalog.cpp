/*
 * Holds what one connection knows of its tables and reads it from SQLite's catalogue.
 * Catalog::table() answers from tables_ and asks its CatalogSource on a miss; what it keeps stays
 * until tableChanged() drops one entry or invalidateAll() drops them together. Changes by other
 * connections show in the source's schema version, which is compared with schemaVersion_ before a
 * batch runs (checkExternalChanges) or after its first statement (checkWithFirstStatement or
 * checkWithWriteLock, then checkedWithStatement).
 */
#include "Catalog.h"

#include <sqlite3.h>

#include "sqldb/Database.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

namespace tsql {

namespace {
// SQLite's own catalogue: sqlite_master and the table_info pragma.
class SqliteCatalogSource final : public CatalogSource {
public:
    explicit SqliteCatalogSource(sqldb::Database& db) : db_(db) {}
    std::shared_ptr<CatalogTable> load(const std::string& schema, const std::string& name) override;
    std::int64_t schemaVersion() override {
        // While this connection holds the write transaction no other
        // connection can change the schema, and what this connection changes
        // through the engine the catalogue records itself (tableChanged): one
        // look per write transaction serves. The pager's data version tells
        // write transactions apart: it moves when this connection commits,
        // and when it begins to read after another connection's commit.
        sqlite3* handle = db_.handle();
        int dataVersion = 0;
        const bool writing = handle && sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE &&
                             sqlite3_file_control(handle, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion) == SQLITE_OK;
        // The earlier look must itself have been taken while writing: one taken before the lock
        // was held could miss a change another connection committed in between.
        if (writing && lookedWhileWriting_ && dataVersion == dataVersionLookedAt_) return lastVersion_;
        auto stmt = db_.statements().acquire("PRAGMA schema_version");
        lastVersion_ = stmt->step() ? stmt->column(0).toInteger() : 0;
        lookedWhileWriting_ = writing;
        dataVersionLookedAt_ = dataVersion;
        return lastVersion_;
    }

private:
    sqldb::Database& db_;
    std::int64_t lastVersion_ = 0;
    // The last look was taken inside a write transaction, at this data version.
    bool lookedWhileWriting_ = false;
    int dataVersionLookedAt_ = 0;
};
}  // namespace

std::unique_ptr<CatalogSource> makeSqliteCatalogSource(sqldb::Database& db) {
    return std::make_unique<SqliteCatalogSource>(db);
}

// Compares names without regard to case and answers the first match's index, or -1.
int CatalogTable::findColumn(std::string_view n) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sqldb::equalsIgnoreCase(columns[i].name, n)) return static_cast<int>(i);
    return -1;
}

// The separator keeps the two parts apart: "a" with "bc" and "ab" with "c" give different keys.
// Both parts are lowered, so a table has one key however its name is written.
std::string Catalog::key(const std::string& schema, const std::string& name) {
    return sqldb::toLowerAscii(schema) + "\x1f" + sqldb::toLowerAscii(name);
}

std::uint64_t Catalog::version(const std::string& schema, const std::string& name) const {
    return versionOf(key(schema, name));
}

// 0 stands for a table not changed through the engine so far; the counter is raised before it is
// used, so the first change gets 1.
std::uint64_t Catalog::versionOf(const std::string& k) const {
    auto it = versions_.find(k);
    return it == versions_.end() ? 0 : it->second;
}

// Also drops a remembered "no such table", so a table just created is found. The counter is shared
// by the tables, so no version number comes twice: changes to a, b and a again give 1, 2 and 3.
void Catalog::tableChanged(const std::string& schema, const std::string& name) {
    auto k = key(schema, name);
    tables_.erase(k);
    versions_[k] = ++counter_;
}

// versions_ stays as it is, so whoever keeps something built on these definitions must compare
// epoch() as well as the table's version.
void Catalog::invalidateAll() {
    tables_.clear();
    ++epoch_;
}

// The first look (schemaVersion_ still -1) just records the number.
void Catalog::checkExternalChanges() {
    std::int64_t v = source_->schemaVersion();
    if (v != schemaVersion_) {
        if (schemaVersion_ != -1) invalidateAll();
        schemaVersion_ = v;
    }
}

bool Catalog::checkWithFirstStatement() {
    // The first look of a connection is taken before anything is kept.
    return schemaVersion_ != -1 && source_->readVersionWithNextStatement();
}

bool Catalog::checkWithWriteLock() { return schemaVersion_ != -1 && source_->readVersionWithLock(); }

// The new number is stored before false is returned, so the second run of the text is compared
// with the definitions it will load afresh.
bool Catalog::checkedWithStatement() {
    auto read = source_->versionReadWithStatement();
    // Nothing reached the database (the text was answered, or refused, from
    // what is kept): look now.
    const std::int64_t v = read ? *read : source_->schemaVersion();
    if (v == schemaVersion_) return true;
    invalidateAll();
    schemaVersion_ = v;
    return false;
}

// 32-bit FNV-1a over the lowered "schema.name", with the top bit cleared so that the number is not
// negative, and 0 replaced by 1. It is worked out from the name alone, so dropping and creating a
// table again leaves it the same; two names can share a number.
std::int64_t Catalog::objectId(const std::string& schema, const std::string& name) {
    std::string k = (sqldb::equalsIgnoreCase(schema, "temp") ? "tempdb." : sqldb::toLowerAscii(schema) + ".") +
                    sqldb::toLowerAscii(name);
    std::uint32_t h = 2166136261u;
    for (unsigned char c : k) {
        h ^= c;
        h *= 16777619u;
    }
    std::int64_t id = static_cast<std::int64_t>(h & 0x7fffffff);
    return id == 0 ? 1 : id;
}

// A null from the source is kept too: a missing table is not looked for again until tableChanged()
// or invalidateAll().
std::shared_ptr<const CatalogTable> Catalog::table(const std::string& schema, const std::string& name) {
    auto k = key(schema, name);
    auto it = tables_.find(k);
    if (it != tables_.end()) return it->second;
    std::shared_ptr<const CatalogTable> t = source_->load(schema, name);
    tables_[k] = t;
    return t;
}

std::shared_ptr<CatalogTable> SqliteCatalogSource::load(const std::string& schema, const std::string& name) {
    std::string master =
        sqldb::equalsIgnoreCase(schema, "temp") ? "sqlite_temp_master" : "\"" + schema + "\".sqlite_master";
    std::string sql;
    auto table = std::make_shared<CatalogTable>();
    table->schema = schema;
    {
        sqldb::Statement find(db_, "SELECT type, name, sql FROM " + master +
                                       " WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
        find.bind(1, sqldb::Value(name));
        // Null here is what table() passes on as "none".
        if (!find.step()) return nullptr;
        table->isView = find.column(0).toText() == "view";
        table->name = find.column(1).toText();
        sql = sqldb::toLowerAscii(find.column(2).toText());
    }
    bool autoincrement = sql.find("autoincrement") != std::string::npos;
    std::string quotedName = "\"";
    for (char c : table->name) {
        if (c == '"') quotedName += '"';
        quotedName += c;
    }
    quotedName += '"';
    sqldb::Statement info(db_, "PRAGMA \"" + schema + "\".table_info(" + quotedName + ")");
    while (info.step()) {
        CatalogColumn c;
        c.name = info.column(1).toText();
        c.declaredType = info.column(2).toText();
        c.type = sqldb::parseTypeName(c.declaredType);
        c.notNull = info.column(3).toInteger() != 0;
        c.primaryKey = info.column(5).toInteger() != 0;
        // SQLite accepts AUTOINCREMENT on an INTEGER PRIMARY KEY alone, so the word in the table's
        // SQL and these two tests point to one column.
        if (c.primaryKey && autoincrement && sqldb::equalsIgnoreCase(c.declaredType, "integer")) {
            c.identity = true;
            c.type = sqldb::TypeInfo::of(sqldb::ColumnType::Integer);
            table->hasIdentity = true;
        }
        if (!table->isView) {
            const char* dataType = nullptr;
            const char* collation = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            // SQLite answers this call with an error for a view, hence the test above. Where it
            // fails, caseInsensitive stays false.
            if (sqlite3_table_column_metadata(db_.handle(), schema.c_str(), table->name.c_str(), c.name.c_str(),
                                              &dataType, &collation, &notNull, &pk, &autoinc) == SQLITE_OK &&
                collation)
                c.caseInsensitive = sqldb::equalsIgnoreCase(collation, sqldb::kTextCollation);
        }
        table->columns.push_back(std::move(c));
    }
    return table;
}

}  // namespace tsql
