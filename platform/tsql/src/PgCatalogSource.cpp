// The catalogue of a PostgreSQL connection: the server's pg_class and
// pg_attribute, with each column's T-SQL type kept in its comment (the server
// stores every value in the kind the engine computes with: see PgGenerator.h).

#include <optional>
#include <utility>

#include "Catalog.h"
#include "PgGenerator.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Text.h"

namespace tsql {

namespace {

class PgCatalogSource final : public CatalogSource {
public:
    explicit PgCatalogSource(sqldb::PgConnection& pg) : pg_(pg) {}

    std::shared_ptr<CatalogTable> load(const std::string& schema, const std::string& name) override {
        // Names compare without case, as the server the texts were written for does;
        // an exact match wins over one that differs in case. The exact name is
        // looked up through the catalogue's index first; only when it is not
        // there does the server read every name of the schema.
        std::string where = sqldb::equalsIgnoreCase(schema, "temp")   ? "n.oid = pg_catalog.pg_my_temp_schema()"
                            : sqldb::equalsIgnoreCase(schema, "main") ? "n.nspname = pg_catalog.current_schema()"
                                                                      : "n.nspname = $2";
        std::vector<sqldb::Value> params{sqldb::Value(name)};
        if (where.find("$2") != std::string::npos) params.emplace_back(PgGenerator::schemaOfCatalog(schema));
        const std::string relations =
            "SELECT c.oid::bigint, c.relname::text, c.relkind::text, "
            "(c.relkind <> 'v' AND pg_catalog.has_table_privilege(c.oid, 'UPDATE'))::int FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r','v','p') AND " +
            where;
        auto found = pg_.query(
            "(" + relations + " AND c.relname = $1::text::name AND c.relname::text = $1::text LIMIT 1) UNION ALL (" +
                relations + " AND pg_catalog.lower(c.relname) = pg_catalog.lower($1::text) LIMIT 1) LIMIT 1",
            params);
        if (!found.rowCount()) return nullptr;
        auto table = std::make_shared<CatalogTable>();
        table->schema = schema;
        table->name = found.at(0, 1).toText();
        table->isView = found.at(0, 2).toText() == "v";
        table->rowsMayBeHeld = found.at(0, 3).toInteger() != 0;
        std::int64_t oid = found.at(0, 0).toInteger();
        auto columns = pg_.query(
            "SELECT a.attname::text, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull, "
            "pg_catalog.col_description(a.attrelid, a.attnum), a.attidentity <> '', "
            "EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary "
            "AND a.attnum = ANY (i.indkey)), "
            "COALESCE((SELECT co.collname::text FROM pg_catalog.pg_collation co WHERE co.oid = a.attcollation), '') "
            "FROM pg_catalog.pg_attribute a WHERE a.attrelid = $1::bigint::oid AND a.attnum > 0 AND NOT a.attisdropped "
            "ORDER BY a.attnum",
            std::vector<sqldb::Value>{sqldb::Value(oid)});
        for (std::size_t r = 0; r < columns.rowCount(); ++r) {
            CatalogColumn c;
            c.name = columns.at(r, 0).toText();
            std::string comment = columns.at(r, 3).isNull() ? std::string() : columns.at(r, 3).toText();
            c.declaredType = comment.empty() ? PgGenerator::tsqlTypeOfStorage(columns.at(r, 1).toText()) : comment;
            c.type = sqldb::parseTypeName(c.declaredType);
            c.notNull = columns.at(r, 2).toInteger() != 0;
            c.identity = columns.at(r, 4).toInteger() != 0;
            c.primaryKey = columns.at(r, 5).toInteger() != 0;
            c.caseInsensitive = columns.at(r, 6).toText() == PgGenerator::kCaseInsensitiveCollation;
            if (c.identity) {
                c.type = sqldb::TypeInfo::of(sqldb::ColumnType::Integer);
                table->hasIdentity = true;
            }
            table->columns.push_back(std::move(c));
        }
        return table;
    }

    // Definitions changed by any connection: the counter that the engine's
    // event triggers keep (see postgresRuntimeSql()), read at every text;
    // where they could not be made (only a superuser may), the server's
    // pg_class, whose rows every CREATE, ALTER and DROP of a table or view
    // adds, rewrites or removes, changing their count or the sum of their
    // transaction numbers (a scan that grows with the catalogue).
    //
    // While this connection holds the write lock no other writer through
    // the engine commits, and what this connection changes the catalogue
    // records itself (tableChanged): one look per write-locked transaction
    // serves, taken by the statement that took the lock. (A definition
    // changed meanwhile outside the engine is seen by the next transaction.)
    std::int64_t schemaVersion() override {
        if (!counted_) {
            auto triggers = pg_.query(
                "SELECT pg_catalog.count(*) FROM pg_catalog.pg_event_trigger WHERE evtname IN "
                "('tsqlrt_schema_changed', 'tsqlrt_schema_dropped') AND evtenabled <> 'D' AND "
                "pg_catalog.to_regclass('public.tsqlrt_schema_version') IS NOT NULL");
            counted_ = triggers.rowCount() && triggers.at(0, 0).toInteger() == 2;
            if (*counted_) pg_.setLockCounter(kCounterTable, kCounterColumn);
        }
        if (!*counted_) {
            auto rs = pg_.query(
                "SELECT pg_catalog.count(*) * 1000003 + pg_catalog.sum(c.xmin::text::bigint) FROM pg_catalog.pg_class "
                "c");
            return rs.rowCount() ? rs.at(0, 0).toInteger() : 0;
        }
        const std::uint64_t lock = pg_.writeLockNumber();
        if (lock != 0 && lock == lookedAtLock_) return lastVersion_;
        if (auto probed = pg_.counterAtLock()) {
            lastVersion_ = *probed;
        } else {
            auto rs = pg_.query(kCounter);
            lastVersion_ = rs.rowCount() ? rs.at(0, 0).toInteger() : 0;
        }
        lookedAtLock_ = lock;
        return lastVersion_;
    }

    // Outside a write-locked transaction the counter is a round trip of its
    // own; it travels with the statement instead (as a prepared query).
    bool readVersionWithNextStatement() override {
        if (!counted_ || !*counted_ || pg_.writeLockNumber() != 0) return false;
        pg_.probeWithNextStatement(kCounter);
        return true;
    }

    // The counter is read by the statement that takes the write lock.
    bool readVersionWithLock() override {
        if (!counted_ || !*counted_ || !pg_.lockGoesWithNextStatement()) return false;
        withLock_ = true;
        return true;
    }

    std::optional<std::int64_t> versionReadWithStatement() override {
        if (std::exchange(withLock_, false)) {
            // Still waiting: nothing was sent.
            if (pg_.lockGoesWithNextStatement()) return std::nullopt;
            return pg_.counterAtLock();
        }
        return pg_.takeStatementProbe();
    }

private:
    sqldb::PgConnection& pg_;
    static constexpr const char* kCounter = "SELECT version FROM public.tsqlrt_schema_version LIMIT 1";
    static constexpr const char* kCounterTable = "public.tsqlrt_schema_version";
    static constexpr const char* kCounterColumn = "version";
    std::optional<bool> counted_;  // whether the server counts definition changes
    std::int64_t lastVersion_ = 0;
    std::uint64_t lookedAtLock_ = 0;  // the write lock held at the last look (0: none)
    bool withLock_ = false;           // the look travels with the write lock (readVersionWithLock)
};

}  // namespace

std::unique_ptr<CatalogSource> makePgCatalogSource(sqldb::PgConnection& connection) {
    return std::make_unique<PgCatalogSource>(connection);
}

}  // namespace tsql
