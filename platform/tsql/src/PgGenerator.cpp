#include "PgGenerator.h"

#include "sqldb/PgConnection.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::TypeInfo;

namespace {

const char* kPgCollate = " COLLATE \"tsql_ci\"";

// A string literal without trailing blanks needs no rtrim().
bool plainLiteral(const std::string& sql) {
    return sql.size() >= 2 && sql.front() == '\'' && sql.back() == '\'' && sql[sql.size() - 2] != ' ' &&
           sql.find('\'', 1) == sql.size() - 1;
}

std::string trimmed(const std::string& sql) { return plainLiteral(sql) ? sql : "rtrim(" + sql + ")"; }

}  // namespace

std::string PgGenerator::setupSql() {
    // The root collation at secondary strength (case ignored, accents not),
    // named in ICU's own form: the same collation as the language tag
    // und-u-ks-level2, which ICU reads through its alias tables, a hundredth
    // of a second for every connection's first text compared.
    return "CREATE COLLATION IF NOT EXISTS \"tsql_ci\" (provider = icu, locale = 'und@colStrength=secondary', "
           "deterministic = false)";
}

std::string PgGenerator::schemaOfCatalog(const std::string& catalog) { return sqldb::toLowerAscii(catalog); }

std::string PgGenerator::storageTypeOf(const TypeInfo& type) {
    switch (type.type) {
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt:
        case ColumnType::Bit: return "bigint";
        case ColumnType::Float:
        case ColumnType::Real:
        case ColumnType::Decimal:
        case ColumnType::Money: return "double precision";
        case ColumnType::Blob: return "bytea";
        case ColumnType::DateTime: return "timestamp(3)";
        case ColumnType::Text:
        case ColumnType::Unknown: return "text";
    }
    return "text";
}

std::string PgGenerator::tsqlTypeOfStorage(const std::string& serverType) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"bigint", "bigint"},          {"integer", "int"},     {"smallint", "smallint"},         {"boolean", "bit"},
        {"double precision", "float"}, {"real", "real"},       {"bytea", "varbinary(max)"},      {"date", "datetime"},
        {"timestamp", "datetime"},     {"numeric", "decimal"}, {"character varying", "varchar"}, {"character", "char"},
    };
    for (const auto& [server, tsql] : kTypes) {
        std::string_view s(serverType);
        if (s.rfind(server, 0) != 0) continue;
        std::string rest(s.substr(std::char_traits<char>::length(server)));
        // numeric(18,2) and character varying(20) keep their size; timestamp(3) ... does not.
        if (rest.rfind("(", 0) == 0 && std::string_view(tsql).find_first_of("rc") != std::string_view::npos &&
            std::string_view(tsql) != "datetime")
            return tsql + rest;
        return tsql;
    }
    return "nvarchar(max)";
}

std::string PgGenerator::castSql(const GenValue& v, const TypeInfo& to, int style) {
    std::string sql = SqliteGenerator::castSql(v, to, style);
    if (!to.isKnown() || to.isText()) return sql;
    return "(" + sql + ")::" + storageTypeOf(to);
}

std::string PgGenerator::paramMarker(std::size_t n, const TypeInfo& type) const {
    std::string marker = "$" + std::to_string(n);
    // The server types a parameter from its context, and fails where the
    // context does not tell (SELECT $1 || $2): say what the value holds.
    if (type.isKnown()) marker = "(" + marker + "::" + storageTypeOf(type) + ")";
    return marker;
}

const char* PgGenerator::collateSql() const { return kPgCollate; }

std::string PgGenerator::textCompareSql(const std::string& a, const std::string& op, const std::string& b) {
    return "(" + trimmed(a) + " " + op + " " + trimmed(b) + kPgCollate + ")";
}

std::string PgGenerator::blanksIgnoredSql(const std::string& sql) const { return trimmed(sql); }

std::string PgGenerator::groupKeySql(const GenValue& key) const {
    if (!key.type.isText()) return key.sql;
    std::string sql = trimmed(key.sql);
    // rtrim() copies every text it is given; most hold no trailing blank,
    // and testing for one is cheaper (a grouped report over many rows pays
    // about half). A column only: an expression would be computed twice.
    if (!key.baseColumn.empty() && key.sql.find('(') == std::string::npos)
        sql = "CASE WHEN (" + key.sql + ")::text COLLATE \"C\" LIKE '% ' THEN " + sql + " ELSE " + key.sql + " END";
    return sql + (key.caseInsensitive ? "" : kPgCollate);
}

std::string PgGenerator::likeSql(const std::string& value, const std::string& pattern, bool negated) {
    return "(lower((" + value + ")::text COLLATE \"C\")" + (negated ? " NOT LIKE " : " LIKE ") + "lower((" + pattern +
           ")::text COLLATE \"C\") ESCAPE '')";
}

std::string PgGenerator::catalogSchema(const std::string& catalog) {
    // The catalogue of the connection's own database is its current schema.
    auto rs = ctx_.postgres().query("SELECT pg_catalog.current_database()::text");
    if (rs.rowCount() && sqldb::equalsIgnoreCase(rs.at(0, 0).toText(), catalog)) return "main";
    return schemaOfCatalog(catalog);
}

std::string PgGenerator::tableSql(const std::string& schema, const std::string& name) const {
    if (schema == "main") return quote(name);
    if (schema == "temp") return "pg_temp." + quote(name);
    return quote(schema) + "." + quote(name);
}

std::string PgGenerator::indexNameSql(const std::string&, const std::string& table, const std::string& name) const {
    return quote(table + "$" + name);
}

std::string PgGenerator::dropIndexSql(const std::string& schema, const std::string& table, const std::string& name,
                                      bool ifExists) const {
    std::string prefix = schema == "main" ? std::string() : schema == "temp" ? "pg_temp." : quote(schema) + ".";
    return std::string("DROP INDEX ") + (ifExists ? "IF EXISTS " : "") + prefix + quote(table + "$" + name);
}

std::string PgGenerator::systemViewSql(const std::string& special) const {
    if (special == "sysobjects")
        return "(SELECT tsql_object_id(c.relname::text) AS \"id\", c.relname::text AS \"name\", CASE c.relkind "
               "WHEN 'v' THEN 'V' ELSE 'U' END AS \"xtype\", CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END AS "
               "\"type\", 0::bigint AS \"uid\", 0::bigint AS \"parent_obj\" FROM pg_catalog.pg_class c WHERE "
               "c.relnamespace = pg_catalog.current_schema()::regnamespace AND c.relkind IN ('r','v','p'))";
    // A relation's id is asked for once, not once for each of its columns: the relations are a
    // subquery of their own (OFFSET 0 keeps the planner from carrying the call out into the join).
    return "(SELECT c.\"id\", a.attname::text AS \"name\", a.attnum::bigint AS \"colid\", 0::bigint AS \"xtype\", "
           "0::bigint AS \"length\", CASE WHEN a.attnotnull THEN 0 ELSE 1 END::bigint AS \"isnullable\", "
           "COALESCE(pg_catalog.col_description(c.oid, a.attnum), pg_catalog.format_type(a.atttypid, a.atttypmod)) "
           "AS \"typename\" FROM (SELECT r.oid, tsql_object_id(r.relname::text) AS \"id\" FROM pg_catalog.pg_class r "
           "WHERE r.relnamespace = pg_catalog.current_schema()::regnamespace AND r.relkind IN ('r','v','p') OFFSET 0) "
           "c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid WHERE a.attnum > 0 AND NOT a.attisdropped)";
}

std::string PgGenerator::columnTypeSql(const TypeInfo& type) const {
    std::string sql = storageTypeOf(type);
    if (type.isText() || !type.isKnown()) sql += kPgCollate;
    return sql;
}

std::string PgGenerator::identityColumnSql(long long seed) const {
    return "bigint GENERATED BY DEFAULT AS IDENTITY (START WITH " + std::to_string(seed) + ") PRIMARY KEY";
}

void PgGenerator::afterColumnsCreated(const std::string& schema, const std::string& table,
                                      const std::vector<std::pair<std::string, TypeInfo>>& columns) {
    for (const auto& [name, type] : columns) {
        std::string tsql = type.sqlName();
        if (tsql.empty()) continue;
        beginStep().sql =
            "COMMENT ON COLUMN " + tableSql(schema, table) + "." + quote(name) + " IS " + stringLiteral(tsql);
    }
}

void PgGenerator::seedIdentity(const std::string&, const std::string&, long long) {
    // The column's definition starts its identity at the seed.
}

void PgGenerator::identityInsertStep(PlanStep& step, const std::string& tableSql, const IdentityInsert& identity) {
    // The rows of an INSERT ... SELECT drawing their values could be many:
    // lastval() is asked afterwards instead of the statement keeping them.
    if (!identity.given && identity.fromQuery) return;
    std::string sql = "WITH \"__inserted\" AS (" + step.sql + " RETURNING " + quote(identity.column) + " AS \"v\") ";
    if (!identity.given) {
        // Values drawn in order: the last is the highest.
        step.sql = sql + "SELECT pg_catalog.count(*), pg_catalog.max(\"v\") FROM \"__inserted\"";
        step.answersIdentity = true;
        return;
    }
    // The sequence is looked up by name when the statement runs, as a #temp
    // table's is its session's own. Until a value is drawn, the identity
    // stands one step before the seed; a lower value given leaves it alone.
    step.sql = sql +
               ", \"__rows\" AS (SELECT pg_catalog.count(*) AS \"n\", pg_catalog.max(\"v\") AS \"high\", "
               "(pg_catalog.array_agg(\"v\"))[pg_catalog.count(*)] AS \"last\" FROM \"__inserted\"), "
               "\"__seq\" AS (SELECT pg_catalog.pg_get_serial_sequence(" +
               stringLiteral(tableSql) + ", " + stringLiteral(identity.column) +
               ")::regclass AS \"s\") "
               "SELECT \"n\", \"last\", CASE WHEN \"high\" > coalesce(pg_catalog.pg_sequence_last_value(\"s\"), "
               "(SELECT \"seqstart\" - \"seqincrement\" FROM pg_catalog.pg_sequence WHERE \"seqrelid\" = \"s\")) "
               "THEN pg_catalog.setval(\"s\", \"high\") END FROM \"__rows\", \"__seq\"";
    step.answersIdentity = true;
}

std::string PgGenerator::indexKeySql(const std::string& column, const TypeInfo& type) const {
    return type.isText() ? "rtrim(" + quote(column) + ")" : quote(column);
}

void PgGenerator::afterKeyCreated(const std::string& schema, const std::string& table, std::size_t n,
                                  const std::vector<std::pair<std::string, TypeInfo>>& columns) {
    bool text = false;
    std::string keys;
    for (const auto& [name, type] : columns) {
        text = text || type.isText();
        keys += (keys.empty() ? "" : ", ") + indexKeySql(name, type);
    }
    if (!text) return;
    beginStep().sql = "CREATE UNIQUE INDEX " + quote(table + "$key" + std::to_string(n + 1)) + " ON " +
                      tableSql(schema, table) + " (" + keys + ")";
}

std::string PgGenerator::asWholeNumberArgument(const GenValue& v) { return "CAST(" + asNumber(v) + " AS integer)"; }

std::string PgGenerator::storeCheckSql(const std::string& sql, const std::string&, const CatalogColumn&) const {
    return sql;
}

std::string PgGenerator::storeCodeSql(const std::string& sql, const sqldb::StoredColumn& column,
                                      const std::string& schema) {
    const std::string code = "\"__code\".\"v\"";
    const std::string lookup = codeLookupSql(column, schema, code);
    if (lookup.empty()) return {};
    // The refusal's words, the code put in their place (U+0001) by the server.
    std::string refusal;
    try {
        sqldb::refuseCode(sqldb::Value("\x01"), column);
    } catch (const DbError& e) {
        refusal = e.message();
    }
    return "(SELECT CASE WHEN " + code + " IS NULL OR EXISTS (" + lookup + ") THEN " + code + " ELSE (SELECT " + code +
           " FROM public.tsqlrt_fail('" + std::string(sqldb::kRefusedState) + "', 8114, pg_catalog.replace(" +
           stringLiteral(refusal) + ", pg_catalog.chr(1), " + code + "::text))) END FROM (SELECT " + sql +
           " AS \"v\") AS \"__code\")";
}

std::string PgGenerator::keyAsTextSql(const std::string& key, const std::string& text) const {
    return "(" + key + ")::text = pg_catalog.rtrim(" + text + ")";
}

std::string PgGenerator::referenceRefusedSql(const std::string& value, const sqldb::StoredColumn& column) {
    // The refusal's words, the value put in their place (U+0001) by the server.
    std::string refusal;
    try {
        sqldb::refuseCode(sqldb::Value("\x01"), column);
    } catch (const DbError& e) {
        refusal = e.message();
    }
    // The session's setting says whether what is written is taken as it
    // stands (sqldb's CopiedAsHeld): asked only where the check failed.
    return "CASE WHEN pg_catalog.current_setting('tsql.reference_check', true) = 'held' THEN " + value +
           " ELSE (SELECT " + value + " FROM public.tsqlrt_fail('" + std::string(sqldb::kRefusedState) +
           "', 8114, pg_catalog.replace(" + stringLiteral(refusal) + ", pg_catalog.chr(1), pg_catalog.rtrim(" + value +
           "::text)))) END";
}

std::string PgGenerator::fitSql(const std::string& sql, std::size_t size, bool unicode) {
    return "tsql_fit(" + sql + ", " + std::to_string(size) + ", " + (unicode ? "1" : "0") + ")";
}

void PgGenerator::truncateSteps(const std::string& schema, const CatalogTable& table) {
    beginStep().sql = "TRUNCATE TABLE " + tableSql(schema, table.name) + " RESTART IDENTITY";
}

const char* PgGenerator::functionOf(const BuiltinFunction& f) const {
    return f.pg.function ? f.pg.function : f.sqlite.function;
}

decltype(SqliteForm::generate) PgGenerator::generationOf(const BuiltinFunction& f) const { return f.pg.generate; }

bool PgGenerator::backendHasFunction(const std::string& name) {
    const sqldb::Value normalized(sqldb::ProcedureRegistry::normalizeName(name));
    return ctx_.postgres()
               .query(
                   "SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                   "WHERE n.nspname = 'dbo' AND p.proname = pg_catalog.lower($1::text)",
                   {&normalized, 1})
               .rowCount() > 0;
}

std::string PgGenerator::registeredFunctionSql(const std::string& name) const {
    return "dbo." + quote(sqldb::toLowerAscii(sqldb::ProcedureRegistry::normalizeName(name)));
}

std::string PgGenerator::databaseName() {
    auto rs = ctx_.postgres().query("SELECT pg_catalog.current_database()::text");
    return rs.rowCount() ? rs.at(0, 0).toText() : std::string();
}

std::string PgGenerator::orderByPositionSql(std::size_t position, const GenValue& item, bool compound, bool collate) {
    // The server reads "ORDER BY 1 COLLATE ..." as a collated constant: put
    // the item itself under the collation (a UNION orders by position only).
    if (!collate || compound || item.sql.empty()) return std::to_string(position + 1);
    return "(" + item.sql + ")" + kPgCollate;
}

}  // namespace tsql
