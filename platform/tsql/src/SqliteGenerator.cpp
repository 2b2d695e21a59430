/*
 * Turns parsed T-SQL queries and expressions into SQLite text, collected as the steps of a plan.
 * Expressions are generated bottom up: gen returns a GenValue, the SQL with its type, nullability
 * and origin, and the enclosing expression reads these to choose conversions, collation and
 * runtime functions. A select is built by genCore, which generates FROM first because that fills
 * the Scope in which column names are looked up. Parameters go to the current step, so a step must
 * be begun before anything is generated for it. Grouped texts, the permitted place of window
 * functions and the DISTINCT mark are kept in members that genCore sets for its own extent, so
 * nested queries depend on that order.
 */
#include "SqliteGenerator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Conversions.h"
#include "TypeCodes.h"
#include "automation/ErrorTrap.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Text.h"
#include "sqltext/SqlText.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;

namespace {

// The leading blank lets this be appended straight to an expression, a column type or an ORDER BY
// position.
const char* kCollate = " COLLATE \"TEXTCI\"";

TypeInfo intType() { return TypeInfo::of(ColumnType::Integer); }

}  // namespace

// Decimals are stored as doubles: a sum, difference or product of them carries
// a binary rest (0.3 - 0.2 gives 0.09999999999999998) that would make equal
// amounts compare unequal. The exact result has at most the type's scale, so
// rounding it there gives the server's value.
std::string atDecimalScale(const std::string& sql, const TypeInfo& type) {
    // Types other than decimal and money pass through untouched, so a caller may wrap an
    // arithmetic result without testing its type first. For a decimal with scale 2 the text a - b
    // becomes tsql_at_scale(a - b, 2).
    if (type.type != ColumnType::Decimal && type.type != ColumnType::Money) return sql;
    // Money has four decimals by definition, whatever the scale field of its TypeInfo holds.
    int scale = type.type == ColumnType::Money ? 4 : type.scale;
    return "tsql_at_scale(" + sql + ", " + std::to_string(scale) + ")";
}

// Throws in every case. resolveColumn, genExpr and genFunction end with a call to it instead of a
// return, so it must stay a function that does not come back. The native number is the one the
// server gives for the same error.
void failAt(const Expr& e, ErrorCode code, const std::string& message, int native) {
    throw DbError(code, message, native, e.line, e.column);
}

// When two types meet, the one with the higher number decides the result; only the order of the
// numbers counts. Callers compare with a strict greater-than starting from Unknown at 0, so a
// known type replaces an unknown one, and between equals the first one stays. An integer (65)
// beside a decimal (80) gives a decimal.
int typePrecedence(const TypeInfo& t) {
    switch (t.type) {
        case ColumnType::DateTime: return 100;
        case ColumnType::Float: return 90;
        case ColumnType::Real: return 85;
        case ColumnType::Decimal: return 80;
        case ColumnType::Money: return 75;
        case ColumnType::BigInt: return 70;
        case ColumnType::Integer: return 65;
        case ColumnType::SmallInt: return 60;
        case ColumnType::TinyInt: return 55;
        case ColumnType::Bit: return 50;
        // Text ranks below the numbers and dates, which is why text beside a number is converted
        // to a number and not the other way round. Unicode text outranks plain text.
        case ColumnType::Text: return t.unicode ? 20 : 15;
        case ColumnType::Blob: return 10;
        case ColumnType::Unknown: return 0;
    }
    // A type not listed above ranks lowest, as Unknown does.
    return 0;
}

namespace {
// The digits an integer type counts for when it enters decimal arithmetic, always with scale 0: an
// int beside a decimal is treated as decimal(10,0). Types that are not integers count as 18
// digits.
int integerPrecision(const TypeInfo& t) {
    switch (t.type) {
        case ColumnType::BigInt: return 19;
        case ColumnType::Integer: return 10;
        case ColumnType::SmallInt: return 5;
        case ColumnType::TinyInt: return 3;
        case ColumnType::Bit: return 1;
        default: return 18;
    }
}
}  // namespace

// Gives the type of a op b without looking at values. Integers stay integers, a float or real on
// either side gives float, a decimal gives a decimal whose size follows from both operands, and
// what remains is money. genBinary uses the result both as the type of the expression and as the
// scale to round to.
TypeInfo arithmeticType(const TypeInfo& a, const TypeInfo& b, char op) {
    // With one side unknown the known type is taken as the best guess; with both unknown the
    // result is unknown too.
    if (!a.isKnown() || !b.isKnown()) return a.isKnown() ? a : b;
    if (a.isInteger() && b.isInteger()) {
        // The wider integer wins, so smallint + int is int. Bit is no type to calculate in: bit +
        // bit becomes int.
        const TypeInfo& w = typePrecedence(a) >= typePrecedence(b) ? a : b;
        return w.type == ColumnType::Bit ? intType() : TypeInfo::of(w.type);
    }
    if (a.type == ColumnType::Float || b.type == ColumnType::Float || a.type == ColumnType::Real ||
        b.type == ColumnType::Real)
        return TypeInfo::of(ColumnType::Float);
    bool decimal = a.type == ColumnType::Decimal || b.type == ColumnType::Decimal;
    // Money with money or with an integer stays money; only a decimal on one side leads to the
    // digit counting below.
    if (!decimal) return TypeInfo::of(ColumnType::Money);
    int p1 = a.type == ColumnType::Decimal || a.type == ColumnType::Money ? a.precision : integerPrecision(a);
    int s1 = a.type == ColumnType::Decimal || a.type == ColumnType::Money ? a.scale : 0;
    int p2 = b.type == ColumnType::Decimal || b.type == ColumnType::Money ? b.precision : integerPrecision(b);
    int s2 = b.type == ColumnType::Decimal || b.type == ColumnType::Money ? b.scale : 0;
    int p, s;
    // The result gets room for every digit the operation can produce. With decimal(10,2) and
    // decimal(8,4), a sum has scale 4 and max(8, 4) + 4 + 1 = 13 digits, a product has scale 6 and
    // 10 + 8 + 1 = 19 digits. Operators without a case of their own are sized like a sum.
    switch (op) {
        case '*':
            p = p1 + p2 + 1;
            s = s1 + s2;
            break;
        case '/':
            // A quotient keeps at least six decimals. For decimal(10,2) divided by an int, which
            // counts as decimal(10,0), the scale is max(6, 2 + 10 + 1) = 13 and the precision 10 -
            // 2 + 0 + 13 = 21.
            s = std::max(6, s1 + p2 + 1);
            p = p1 - s1 + s2 + s;
            break;
        default:
            s = std::max(s1, s2);
            p = std::max(p1 - s1, p2 - s2) + s + 1;
            break;
    }
    // Past 38 digits the decimals give way to the integer digits, but not below six, or below the
    // scale there was if that is smaller. decimal(30,10) * decimal(20,8) asks for 51 digits with
    // scale 18, so 33 integer digits: the scale becomes max(6, 5) = 6 and the type decimal(38,6).
    if (p > 38) {
        int intDigits = p - s;
        s = std::max(std::min(s, 6), 38 - intDigits);
        p = 38;
    }
    return TypeInfo::decimal(p, s);
}

std::string declaredTypeSql(const TypeInfo& type) {
    // SQLite reads a type's size only as a number: "varchar(max)" goes in quotes,
    // and comes back from the catalogue as written.
    std::string name = type.sqlName();
    return name.find("(max)") == std::string::npos ? name : SqliteGenerator::quote(name);
}

std::string SqliteGenerator::quote(std::string_view id) { return sqldb::quoteIdentifier(id); }

std::string SqliteGenerator::stringLiteral(std::string_view text) { return sqltext::SqlString(text); }

// Makes the new step the current one. param() adds to the current step's list, so the SQL and the
// parameters of a step belong together only if its expressions are generated after this call and
// before the next. Treat the returned reference as valid until the list of steps changes, since
// growth may move its elements.
PlanStep& SqliteGenerator::beginStep(bool returnsRows) {
    plan_.steps.emplace_back();
    step_ = &plan_.steps.back();
    step_->returnsRows = returnsRows;
    return *step_;
}

// Returns the marker of a parameter in the current step, adding it if it is not there yet. The
// same slot asked for twice gets the same number, so a query generated a second time in one step
// adds nothing. The same variable as a date or with a cast differs in asDate or castTo and takes a
// parameter of its own. Markers count from 1, the vector from 0.
std::string SqliteGenerator::param(const ParamSlot& slot, const TypeInfo& type) {
    auto& params = step_->params;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& p = params[i];
        if (p.kind == slot.kind && p.name == slot.name && p.index == slot.index && p.asDate == slot.asDate &&
            p.castTo == slot.castTo)
            return paramMarker(i + 1, type);
    }
    params.push_back(slot);
    return paramMarker(params.size(), type);
}

// ---- spelling --------------------------------------------------------------

const char* SqliteGenerator::collateSql() const { return kCollate; }

// One COLLATE on the right operand governs the whole comparison in SQLite, unless the left operand
// carries an explicit one, which then wins.
std::string SqliteGenerator::textCompareSql(const std::string& a, const std::string& op, const std::string& b) {
    return "(" + a + " " + op + " " + b + kCollate + ")";
}

// No collation is written here, because SQLite's LIKE operator pays no attention to one.
std::string SqliteGenerator::likeSql(const std::string& value, const std::string& pattern, bool negated) {
    return "(" + value + (negated ? " NOT LIKE " : " LIKE ") + pattern + ")";
}

std::string SqliteGenerator::catalogSchema(const std::string& catalog) { return ctx_.sqlite().attachCatalog(catalog); }

std::string SqliteGenerator::tableSql(const std::string& schema, const std::string& name) const {
    return schema == "main" ? quote(name) : quote(schema) + "." + quote(name);
}

// The table parameter goes unused: SQLite keeps index names unique within a schema, not within a
// table, so the schema and the index name are enough to find it.
std::string SqliteGenerator::indexNameSql(const std::string& schema, const std::string&,
                                          const std::string& name) const {
    return (schema == "main" ? std::string() : quote(schema) + ".") + quote(name);
}

// DROP INDEX names no table in SQLite; the table is only handed on to indexNameSql.
std::string SqliteGenerator::dropIndexSql(const std::string& schema, const std::string& table, const std::string& name,
                                          bool ifExists) const {
    return std::string("DROP INDEX ") + (ifExists ? "IF EXISTS " : "") + indexNameSql(schema, table, name);
}

// Returns a subquery to stand where the table name would, with the name of the system table as its
// alias. Both subqueries work out id with tsql_object_key from the object's name, so that
// sysobjects and syscolumns can be joined on it. SQLite's own tables, such as sqlite_sequence, are
// left out.
std::string SqliteGenerator::systemViewSql(const std::string& special) const {
    if (special == "sysobjects")
        return "(SELECT tsql_object_key(name) AS \"id\", name AS \"name\", CASE type WHEN 'view' THEN "
               "'V' ELSE 'U' END AS \"xtype\", CASE type WHEN 'view' THEN 'V' ELSE 'U' END AS "
               "\"type\", 0 AS \"uid\", 0 AS \"parent_obj\" FROM sqlite_master WHERE type IN "
               "('table','view') AND name NOT LIKE 'sqlite%')";
    return "(SELECT tsql_object_key(m.name) AS \"id\", p.name AS \"name\", p.cid + 1 AS \"colid\", "
           "0 AS \"xtype\", 0 AS \"length\", 1 - p.\"notnull\" AS \"isnullable\", p.type AS "
           "\"typename\" FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type IN "
           "('table','view') AND m.name NOT LIKE 'sqlite%')";
}

// Text columns carry the collation in their declaration, so that plain comparisons and indexes on
// them use it without the query having to say so. A type without a name is declared as
// sql_variant.
std::string SqliteGenerator::columnTypeSql(const TypeInfo& t) const {
    std::string sql = t.sqlName().empty() ? std::string("sql_variant") : declaredTypeSql(t);
    if (t.isText()) sql += kCollate;
    return sql;
}

// SQLite numbers only an INTEGER PRIMARY KEY.
std::string SqliteGenerator::identityColumnSql(long long) const { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

void SqliteGenerator::afterColumnsCreated(const std::string&, const std::string&,
                                          const std::vector<std::pair<std::string, TypeInfo>>&) {
    // SQLite keeps the declared type itself.
}

// AUTOINCREMENT hands out one more than the seq stored for the table, so the row holds the seed
// less one: a seed of 1000 stores 999 and the first row gets 1000. A seed of 1 is what SQLite does
// by itself. The step must come after the CREATE TABLE, since SQLite makes sqlite_sequence with
// the first AUTOINCREMENT table of a schema.
void SqliteGenerator::seedIdentity(const std::string& schema, const std::string& table, long long seed) {
    if (seed == 1) return;
    std::string seq = schema == "temp" ? "temp.sqlite_sequence" : quote(schema) + ".sqlite_sequence";
    beginStep().sql =
        "INSERT INTO " + seq + " (name, seq) VALUES (" + stringLiteral(table) + ", " + std::to_string(seed - 1) + ")";
}

void SqliteGenerator::truncateSteps(const std::string& schema, const CatalogTable& table) {
    beginStep().sql = "DELETE FROM " + tableSql(schema, table.name);
    // Deleting the rows alone would let the numbering go on from the last value, because
    // AUTOINCREMENT remembers it in sqlite_sequence. Without its row there, the table counts from
    // 1 again.
    if (table.hasIdentity) {
        std::string seq = schema == "temp" ? "temp.sqlite_sequence" : quote(schema) + ".sqlite_sequence";
        beginStep().sql = "DELETE FROM " + seq + " WHERE name = " + stringLiteral(table.name);
    }
}

std::string SqliteGenerator::databaseName() {
    const std::string& catalog = ctx_.sqlite().catalogName();
    return catalog.empty() ? "main" : catalog;
}

// The name is quoted, and genFunction puts the opening parenthesis right behind it. genTableRef
// looks for exactly that pair, a double quote followed by a parenthesis, to see that a derived
// column is computed by a function, so the two must change together.
std::string SqliteGenerator::registeredFunctionSql(const std::string& name) const {
    return quote(sqldb::ProcedureRegistry::normalizeName(name));
}

// Text that does not already compare without case gets the collation, so that Abc and ABC fall
// into one group. A value marked caseInsensitive brings its own and is left as it is.
std::string SqliteGenerator::groupKeySql(const GenValue& key) const {
    return key.sql + (key.type.isText() && !key.caseInsensitive ? kCollate : "");
}

// Positions count from 0 here and from 1 in SQL. A number followed by COLLATE still names the
// output column in SQLite, so the collation can simply be appended.
std::string SqliteGenerator::orderByPositionSql(std::size_t position, const GenValue&, bool, bool collate) {
    return std::to_string(position + 1) + (collate ? kCollate : "");
}

// ---- names -----------------------------------------------------------------

ResolvedTable SqliteGenerator::resolveTable(const Name& name, int line, int column) {
    // Finds the schema and the catalogue entry of a table name and notes the table among the
    // plan's dependencies. The result holds either a table with its sqlRef, or only the name of a
    // system table in special; a caller must look at special before it uses table.
    ResolvedTable r;
    const std::string& table = name.back();
    // A temporary name always goes to the temp schema. Otherwise only the third part from the
    // right, the database, picks a schema, and the owner part is ignored: shop.dbo.item is looked
    // up in the attached catalogue shop, dbo.item and ..item in main.
    if (isTempName(name)) {
        r.schema = "temp";
    } else if (name.size() >= 3 && !name[name.size() - 3].empty()) {
        r.schema = catalogSchema(name[name.size() - 3]);
    } else {
        r.schema = "main";
    }
    r.table = ctx_.catalog.table(r.schema, table);
    // The dependency records the version of the table that the SQL is being written against. It is
    // added before the lookup result is tested, so a plan over a system table has an entry as
    // well.
    plan_.dependencies.push_back({Catalog::key(r.schema, table), ctx_.catalog.version(r.schema, table)});
    // The system tables are tried only after the catalogue has found nothing, so a real table
    // named sysobjects takes precedence. They are known in main alone; with a database part the
    // name is an error.
    if (!r.table) {
        std::string l = sqldb::toLowerAscii(table);
        if (r.schema == "main" && (l == "sysobjects" || l == "syscolumns")) {
            r.special = l;
            return r;
        }
        throw DbError(ErrorCode::NoSuchTable, "Invalid object name '" + joinName(name) + "'.", 208, line, column);
    }
    r.sqlRef = tableSql(r.schema, r.table->name);
    return r;
}

// An alias hides the table's own name: after FROM item AS i, the qualifier item does not match
// this source. The lookup then goes on to an enclosing query, where item may well be another
// source.
bool Source::namedBy(const std::string& qualifier) const {
    if (sqldb::equalsIgnoreCase(refName, qualifier)) return true;
    return !derived && !aliased && sqldb::equalsIgnoreCase(tableName, qualifier);
}

// Describes a table as a source of columns. The value of a column here is a template: it holds
// type, nullability and origin but no SQL, which resolveColumn fills in when an expression names
// the column.
Source SqliteGenerator::sourceFor(const ResolvedTable& t, const std::string& alias) {
    Source s;
    s.refName = alias.empty() ? (t.table ? t.table->name : t.special) : alias;
    s.tableName = t.table ? t.table->name : t.special;
    s.sqlName = s.refName;
    s.aliased = !alias.empty();
    s.schema = t.schema;
    s.table = t.table;
    // Views and system tables do not count as base tables, although their columns can be read like
    // those of one.
    s.baseTable = t.table && !t.table->isView;
    if (t.table) {
        for (const auto& c : t.table->columns) {
            SourceColumn sc;
            sc.name = c.name;
            sc.value.type = c.type;
            sc.value.caseInsensitive = c.caseInsensitive;
            sc.value.baseSchema = t.schema;
            sc.value.baseTable = t.table->name;
            sc.value.baseColumn = c.name;
            sc.value.key = c.primaryKey;
            sc.value.identity = c.identity;
            sc.value.nullable = !c.notNull;
            sc.value.declaredSize = true;
            s.columns.push_back(std::move(sc));
        }
    } else {
        // A system table has no catalogue entry, so its columns are listed by hand. A star expands
        // from this list, and names are checked against it, so it must agree in names and order
        // with what systemViewSql selects.
        auto add = [&](const char* n, TypeInfo type) {
            SourceColumn sc;
            sc.name = n;
            sc.value.type = type;
            s.columns.push_back(std::move(sc));
        };
        add("id", intType());
        add("name", TypeInfo::text(128, true));
        if (t.special == "sysobjects") {
            add("xtype", TypeInfo::text(2));
            add("type", TypeInfo::text(2));
            add("uid", intType());
            add("parent_obj", intType());
        } else {
            add("colid", intType());
            add("xtype", intType());
            add("length", intType());
            add("isnullable", intType());
            add("typename", TypeInfo::text(128));
        }
    }
    return s;
}

// Turns a column name into SQL and type. Only the last two parts of the name are used, the
// qualifier and the column; parts before them play no role in the search.
GenValue SqliteGenerator::resolveColumn(const Expr& e, Scope& scope) {
    const std::string& column = e.names.back();
    std::string qualifier = e.names.size() >= 2 ? e.names[e.names.size() - 2] : std::string();
    // The innermost query is searched first and the enclosing ones after it, so a column of the
    // subquery hides one of the same name outside. Ambiguity is judged within one level: the same
    // name in an inner and an outer source is no error.
    for (Scope* s = &scope; s; s = s->parent) {
        const Source* found = nullptr;
        const SourceColumn* foundColumn = nullptr;
        bool qualifierMatched = false;
        for (const auto& src : s->sources) {
            if (!qualifier.empty() && !src.namedBy(qualifier)) continue;
            if (!qualifier.empty()) qualifierMatched = true;
            for (const auto& c : src.columns) {
                if (!sqldb::equalsIgnoreCase(c.name, column)) continue;
                if (found && found != &src) {
                    if (qualifier.empty())
                        failAt(e, ErrorCode::NoSuchColumn, "Ambiguous column name '" + column + "'.", 209);
                    continue;
                }
                if (!found) {
                    found = &src;
                    foundColumn = &c;
                }
            }
            // The first source that the qualifier names and that has the column settles it, so the
            // ambiguity error is left to unqualified names.
            if (!qualifier.empty() && found) break;
        }
        if (found) {
            // Counts how often a derived table's column is named. namesAComputedValueTwice reads
            // the count once the whole select has been generated.
            ++foundColumn->uses;
            GenValue v = foundColumn->value;
            v.sql = (found->sqlName.empty() ? std::string() : quote(found->sqlName) + ".") + quote(foundColumn->name);
            // From here on the value is a column. If it still carried the literal or the parameter
            // slot of an item inside a derived table, a parent expression would fold or bind that
            // instead of reading the column.
            v.literal = nullptr;
            v.aggregate = false;
            v.bound = false;  // a column, even of a derived table selecting a bound value
            v.slot.reset();
            return v;
        }
        // Once a source of this level answers to the qualifier, a missing column is an error at
        // once; an outer source of the same name is not tried.
        if (qualifierMatched) failAt(e, ErrorCode::NoSuchColumn, "Invalid column name '" + column + "'.", 207);
    }
    if (!qualifier.empty())
        failAt(e, ErrorCode::NoSuchColumn,
               "The multi-part identifier \"" + joinName(e.names) + "\" could not be bound.", 4104);
    failAt(e, ErrorCode::NoSuchColumn, "Invalid column name '" + column + "'.", 207);
}

// ---- queries ---------------------------------------------------------------

void SqliteGenerator::planSelect(const Query& q) {
    const SelectCore& first = q.cores.front();
    // The first item decides for the whole select: SELECT @a = FName assigns, so its step is
    // marked as returning no rows.
    bool assigns = !first.items.empty() && !first.items.front().assignTo.empty();
    if (!first.into.empty()) {
        // SELECT ... INTO t: create the table from the query's columns, then fill it.
        PlanStep& create = beginStep();
        // A trial run to learn the names and types of the columns. It needs a step because the
        // expressions may add parameters, but that step is thrown away below.
        auto out = genQuery(q, nullptr);
        (void)create;
        // After this the current step is gone, so nothing that adds a parameter may run before the
        // next beginStep.
        plan_.steps.pop_back();
        ResolvedTable target;
        const Name& into = first.into;
        bool temp = isTempName(into);
        target.schema =
            temp ? "temp"
                 : (into.size() >= 3 && !into[into.size() - 3].empty() ? catalogSchema(into[into.size() - 3]) : "main");
        std::string tableName = into.back();
        std::string ref = tableSql(target.schema, tableName);
        // CREATE TEMP TABLE puts the table in the temp schema by itself, so a temporary table is
        // written without a schema, here and in the INSERT.
        std::string ddl =
            std::string("CREATE ") + (temp ? "TEMP " : "") + "TABLE " + (temp ? quote(tableName) : ref) + " (";
        std::vector<std::string> seen;
        std::vector<std::pair<std::string, TypeInfo>> created;
        for (std::size_t i = 0; i < out.values.size(); ++i) {
            const std::string& n = out.names[i];
            if (n.empty())
                throw DbError(ErrorCode::Syntax,
                              "An object or column name is missing or empty. For SELECT INTO statements, verify "
                              "each column has a name.",
                              1038, first.line, first.column);
            // Names are compared without case, as SQLite does for columns: FName and FNAME in one
            // table would make the CREATE TABLE fail with a message of its own.
            for (auto& s : seen)
                if (sqldb::equalsIgnoreCase(s, n))
                    throw DbError(ErrorCode::Syntax,
                                  "Column names in each table must be unique. Column name '" + n + "' in table '" +
                                      tableName + "' is specified more than once.",
                                  2705, first.line, first.column);
            seen.push_back(n);
            TypeInfo t = out.values[i].type;
            // A column whose type cannot be told, such as a bare NULL or a batch parameter, is
            // created as text without a length limit, which size 0 stands for.
            if (!t.isKnown()) t = TypeInfo::text(0);
            if (i) ddl += ", ";
            ddl += quote(n) + " " + columnTypeSql(t);
            created.emplace_back(n, t);
        }
        ddl += ")";
        PlanStep& createStep = beginStep();
        createStep.sql = ddl;
        afterColumnsCreated(target.schema, tableName, created);
        noteChange(target.schema, tableName);
        PlanStep& insert = beginStep();
        // The query is generated a second time on purpose: the parameters have to be in the list
        // of the step that inserts, and those of the trial run went with its step.
        auto filled = genQuery(q, nullptr);
        insert.sql = "INSERT INTO " + (temp ? quote(tableName) : ref) + " " + filled.sql;
        plan_.countsRows = true;
        return;
    }
    beginStep(!assigns);
    auto out = genQuery(q, nullptr);
    step_->sql = out.sql;
    // columns and valueTypes get one entry for each select item, in the same order, also for a
    // select that assigns variables. The description comes from the generated values, so no
    // statement has to be prepared to know it.
    for (std::size_t i = 0; i < out.values.size(); ++i) {
        const auto& v = out.values[i];
        sqldb::Column c;
        c.name = out.names[i];
        c.type = v.type;
        c.declaredType = v.type.sqlName();
        c.nullable = v.nullable;
        c.baseCatalog = v.baseSchema;
        c.baseTable = v.baseTable;
        c.baseColumn = v.baseColumn;
        c.key = v.key;
        c.identity = v.identity;
        plan_.columns.push_back(std::move(c));
        plan_.valueTypes.push_back(v.type);
    }
}

// Plans a single expression as a select without FROM. The scope has no sources and no parent, so a
// column name fails as unknown, while a subquery can still bring its own FROM.
void SqliteGenerator::planValue(const Expr& expr) {
    beginStep(true);
    Scope scope;
    auto v = gen(expr, scope);
    step_->sql = "SELECT " + v.sql;
    plan_.valueTypes.push_back(v.type);
}

// A single select gets its ORDER BY handed down, since it may sort by expressions over its
// sources. In a UNION the sort applies to the combined rows and is added at the end. forceNames
// replaces the column names by c1, c2 and so on, which only the first select needs, because a
// compound takes its names from there.
QueryOutput SqliteGenerator::genQuery(const Query& q, Scope* parent, bool forceNames) {
    if (q.cores.size() == 1) return genCore(q.cores[0], parent, &q.orderBy, forceNames);
    QueryOutput out;
    // UNION removes duplicates among the selects before it (the operators
    // group from the left): their text items compare without case and
    // trailing blanks.
    std::size_t lastUnion = 0;
    // lastUnion becomes the index of the last select that a plain UNION joins on. For A UNION B
    // UNION ALL C it is 1: A and B are compared for duplicates, C is simply added and keeps its
    // texts as they are.
    for (std::size_t i = 0; i < q.unionAll.size(); ++i)
        if (!q.unionAll[i]) lastUnion = i + 1;
    for (std::size_t i = 0; i < q.cores.size(); ++i) {
        // The mark holds for the next genCore call only. That call takes it over and clears it
        // before it generates anything, so subqueries inside the select are not affected.
        distinctTextItems_ = lastUnion > 0 && i <= lastUnion;
        auto core = genCore(q.cores[i], parent, nullptr, forceNames && i == 0);
        if (i == 0) {
            out.values = core.values;
            out.names = core.names;
            out.sql = core.sql;
            continue;
        }
        if (core.values.size() != out.values.size())
            throw DbError(ErrorCode::Syntax,
                          "All queries combined using a UNION operator must have an equal number of expressions "
                          "in their target lists.",
                          205, q.cores[i].line, q.cores[i].column);
        for (std::size_t c = 0; c < out.values.size(); ++c) {
            auto& a = out.values[c];
            const auto& b = core.values[c];
            // The column takes the stronger of the two types, with one exception: text in the
            // earlier selects stays text when a later one supplies a number, because the texts
            // need not be readable as numbers.
            if (typePrecedence(b.type) > typePrecedence(a.type) && !(a.type.isText() && b.type.isNumeric()))
                a.type = b.type;
            // A combined column comes from no single table column any more, so it must not be
            // reported as a key, an identity or an updatable column of one.
            a.baseTable.clear();
            a.baseColumn.clear();
            a.key = a.identity = false;
            a.nullable = a.nullable || b.nullable;
            // The declared size is kept only while every later text fits into it. varchar(20)
            // followed by varchar(10) keeps it; varchar(10) followed by varchar(20) gives it up.
            a.declaredSize = a.declaredSize && b.declaredSize && b.type.isText() && a.type.isText() &&
                             b.type.unicode == a.type.unicode && b.type.size > 0 && b.type.size <= a.type.size;
        }
        out.sql += q.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        out.sql += core.sql;
    }
    if (!q.orderBy.empty()) out.sql += genOrderBy(q.orderBy, nullptr, out, true);
    return out;
}

QueryOutput SqliteGenerator::genCore(const SelectCore& core, Scope* parent, const std::vector<OrderItem>* orderBy,
                                     bool forceNames) {
    bool distinctText = core.distinct || distinctTextItems_;
    distinctTextItems_ = false;
    // Each select starts with window functions refused, even one nested in a place that allows
    // them. The select list and ORDER BY below allow them just while their own expressions are
    // generated.
    auto outerWindowPlace = windowPlace(WindowPlace::Refused);
    Scope scope;
    scope.parent = parent;
    // This must come first: it fills scope.sources, and without them no column in the other
    // clauses could be resolved.
    std::string from = genFrom(core.from, scope);
    // Where the backend groups a text in another form than it is written,
    // the keys come first: the select list, HAVING and ORDER BY name each
    // grouped text as its key (outer ones too, in a subquery of theirs).
    const auto outerGrouped = groupedTexts_;
    // Puts the outer query's grouped texts back on leaving, also when an error is thrown halfway,
    // so that the keys of this select do not leak into the query around it.
    struct Restore {
        std::vector<GroupedText>& texts;
        const std::vector<GroupedText>& outer;
        ~Restore() { texts = outer; }
    } restore{groupedTexts_, outerGrouped};
    std::string groupBy;
    // A constant key ("group by '', FItemID", as a report groups by nothing
    // in its grouping column) splits no group: beside another key it is left
    // out, so that the backend sorts the rows on the keys that differ alone.
    const bool onlyConstants = std::all_of(core.groupBy.begin(), core.groupBy.end(),
                                           [](const ExprPtr& key) { return key->kind == ExprKind::Literal; });
    auto genGroupBy = [&] {
        for (std::size_t i = 0; i < core.groupBy.size(); ++i) {
            // With the keys '' and FItemID only FItemID is written. If all keys are constants they
            // stay, because the clause itself matters: over no rows a grouped select returns no
            // row, an ungrouped one with aggregates returns one.
            if (core.groupBy[i]->kind == ExprKind::Literal && !onlyConstants) continue;
            auto g = gen(*core.groupBy[i], scope);
            std::string key = groupKeySql(g);
            groupBy += (groupBy.empty() ? "" : ", ") + key;
            if (regroupsText() && g.type.isText())
                groupedTexts_.push_back({core.groupBy[i].get(), &scope, withoutParameterNumbers(g.sql), key});
        }
    };
    // Only a backend that regroups text needs the keys before the select list; for the others they
    // are generated further down, after WHERE, and groupedTexts_ stays what the outer query left.
    if (regroupsText()) genGroupBy();
    const auto grouped = groupedTexts_;
    QueryOutput out;
    std::string items;
    auto addItem = [&](GenValue v, const std::string& name) {
        if (!items.empty()) items += ", ";
        if (distinctText && v.type.isText()) {
            // Rows equal without case and trailing blanks are one: the
            // surviving row shows its text without trailing blanks on every
            // backend (which of the equal rows a backend keeps is its own
            // choice, as it is on the server the texts were written for).
            v.sql = "rtrim(" + v.sql + ")";
            v.caseInsensitive = false;
        }
        // The collation goes into the written item but not into the value kept in out. genOrderBy
        // recognises a DISTINCT item by its exact text, rtrim( and the expression and ), and would
        // miss it with a collation behind.
        std::string sql = v.sql;
        if (distinctText && v.type.isText()) sql += collateSql();
        // The value is not yet in the list, so its size plus one is the number of this item: the
        // first is c1, the one that genIn converts.
        std::string emitted = forceNames ? "c" + std::to_string(out.values.size() + 1) : name;
        items += sql + itemAliasSql(emitted);
        out.values.push_back(std::move(v));
        out.names.push_back(forceNames ? emitted : name);
    };
    for (const auto& item : core.items) {
        const Expr& e = *item.expr;
        // A star expands here into the columns known for each matching source, in FROM order, so
        // that out has a name and a type for every column of the result. With a qualifier, only
        // sources answering to it take part; if none does, the select is refused.
        if (e.kind == ExprKind::Star) {
            bool any = false;
            std::string qualifier = e.names.empty() ? std::string() : e.names.back();
            for (const auto& src : scope.sources) {
                if (!qualifier.empty() && !src.namedBy(qualifier)) continue;
                any = true;
                for (const auto& c : src.columns) {
                    GenValue v = c.value;
                    v.sql = (src.sqlName.empty() ? std::string() : quote(src.sqlName) + ".") + quote(c.name);
                    addItem(std::move(v), c.name);
                }
            }
            if (!any) {
                if (qualifier.empty()) failAt(e, ErrorCode::Syntax, "Must specify table to select from.", 263);
                failAt(e, ErrorCode::NoSuchTable,
                       "The column prefix '" + qualifier +
                           "' does not match with a table name or alias name used "
                           "in the query.",
                       107);
            }
            continue;
        }
        // The lambda keeps the permission to this one expression: it ends with the call, before
        // the other clauses are generated.
        GenValue v = [&] {
            auto inSelectList = windowPlace(WindowPlace::Allowed);
            return gen(e, scope);
        }();
        std::string name;
        if (item.hasAlias) name = item.alias;
        else if (e.kind == ExprKind::Column) name = e.names.back();
        addItem(std::move(v), name);
    }
    std::string sql = "SELECT ";
    if (core.distinct) sql += "DISTINCT ";
    // For the derived table that an UPDATE targets, the row's id is put in front under a fixed
    // name. It is not added to out, so the items counted and named there stay those the query
    // wrote.
    if (&core == rowidCore_ && scope.sources.size() == 1)
        sql += quote(scope.sources[0].sqlName) + "." + rowidSql() + " AS \"__rowid\", ";
    sql += items;
    // The position where the text of FROM will begin: the 6 is the length of the word FROM with
    // its two blanks. What is appended afterwards does not move it.
    const std::size_t fromAt = sql.size() + 6;
    if (!from.empty()) sql += " FROM " + from;
    groupedTexts_ = outerGrouped;  // a row's own values, before grouping
    if (core.where) sql += " WHERE " + gen(*core.where, scope).sql;
    if (!regroupsText()) genGroupBy();
    groupedTexts_ = grouped;
    if (!core.groupBy.empty()) sql += " GROUP BY " + groupBy;
    if (core.having) sql += " HAVING " + gen(*core.having, scope).sql;
    if (orderBy && !orderBy->empty()) {
        scope.outputNames = &out.names;
        auto inOrderBy = windowPlace(WindowPlace::Allowed);
        sql += genOrderBy(*orderBy, &scope, out, false);
    }
    groupedTexts_ = outerGrouped;
    // The FROM text here is a single derived table, ending in a parenthesis, AS and the alias.
    // Counting that tail back from the end of FROM finds the end of the inner query, where the
    // addition belongs. It has to happen before TOP may put a new SELECT in front and shift all
    // positions.
    if (namesAComputedValueTwice(core, parent, scope)) {
        const std::string tail = ") AS " + quote(core.from[0]->alias);
        sql.insert(fromAt + from.size() - tail.size(), unflattenedSql());
    }
    if (core.top) {
        GenValue top = gen(*core.top, scope);
        sql += " LIMIT " + top.sql;
        // A null orderBy means the select is part of a UNION; a single select passes a pointer
        // even when its list is empty. SQLite accepts LIMIT only behind the whole compound, so a
        // limited part is wrapped in a select of its own.
        if (!orderBy) sql = "SELECT * FROM (" + sql + ") AS \"__top\"";
    }
    out.sql = sql;
    return out;
}

// A query over one derived table that names a column of it computed by the
// engine's or the system's functions more than once (a price used in three columns of the
// row written): left as it stands, the backend would copy the column's
// expression into each place and compute it again there. Only a query that
// filters none of the derived table's rows (no WHERE of its own, not
// correlated), so that the rows computed are the rows read.
bool SqliteGenerator::namesAComputedValueTwice(const SelectCore& core, const Scope* parent, const Scope& scope) const {
    if (parent || core.where || core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Derived ||
        scope.sources.size() != 1)
        return false;
    const Query& inner = *core.from[0]->query;
    // The extra text is inserted at the very end of the inner query, so that query must be a
    // single select without TOP or ORDER BY, whose clauses would otherwise already stand there.
    if (inner.cores.size() != 1 || inner.cores[0].top || !inner.orderBy.empty()) return false;
    // Relies on the counts that resolveColumn keeps, so it gives the right answer only after the
    // select list, HAVING and ORDER BY have been generated. One computed column named twice is
    // enough.
    for (const auto& c : scope.sources[0].columns)
        if (c.computed && c.uses > 1) return true;
    return false;
}

// Writes the sort terms. A number and the name of an output column are written as a position,
// anything else as an expression over the sources. For a UNION scope is null and compound true:
// there only positions and output names are possible.
std::string SqliteGenerator::genOrderBy(const std::vector<OrderItem>& items, Scope* scope, const QueryOutput& out,
                                        bool compound) {
    std::string sql = " ORDER BY ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Expr& e = *items[i].expr;
        if (i) sql += ", ";
        std::string term;
        TypeInfo type;
        bool ci = false;
        bool nullable = true;
        int position = -1;
        if (e.kind == ExprKind::Literal && e.literal == LiteralKind::Integer) {
            // ORDER BY 2 gives position 1. ORDER BY 0 gives -1, which elsewhere in this loop means
            // that no position was found, so the range has to be checked right here.
            position = std::atoi(e.text.c_str()) - 1;
            if (position < 0 || position >= static_cast<int>(out.values.size()))
                failAt(e, ErrorCode::Syntax,
                       "The ORDER BY position number " + e.text +
                           " is out of range of the number of items in the select list.",
                       108);
        } else if (e.kind == ExprKind::Column && (e.names.size() == 1 || compound)) {
            // The first output column of that name is taken. In a UNION a qualifier is ignored,
            // since the combined rows have no source tables. If nothing matches, position stays -1
            // and the term is generated as an expression below.
            for (std::size_t k = 0; k < out.names.size(); ++k)
                if (sqldb::equalsIgnoreCase(out.names[k], e.names.back())) {
                    position = static_cast<int>(k);
                    break;
                }
            // A source column of the same name wins when it is qualified; unqualified the alias wins.
        }
        if (position >= 0) {
            const GenValue& item = out.values[static_cast<std::size_t>(position)];
            sql += orderByPositionSql(static_cast<std::size_t>(position), item, compound,
                                      item.type.isText() && !item.caseInsensitive);
            sql += directionSql(items[i].descending, item.nullable);
            continue;
        } else {
            if (compound || !scope)
                failAt(e, ErrorCode::Syntax,
                       "ORDER BY items must appear in the select list if the statement contains a UNION operator.",
                       104);
            GenValue v = gen(e, *scope);
            // An item of DISTINCT shows its text trimmed (see genCore): the
            // term orders by that item.
            for (std::size_t k = 0; k < out.values.size() && v.type.isText(); ++k)
                if (out.values[k].sql == "rtrim(" + v.sql + ")") position = static_cast<int>(k);
            if (position >= 0) {
                sql += orderByPositionSql(static_cast<std::size_t>(position), out.values[position], compound, true);
                sql += directionSql(items[i].descending, out.values[position].nullable);
                continue;
            }
            term = v.sql;
            type = v.type;
            ci = v.caseInsensitive;
            nullable = v.nullable;
        }
        sql += term;
        if (type.isText() && !ci) sql += collateSql();
        sql += directionSql(items[i].descending, nullable);
    }
    return sql;
}

// The placing of NULLs is written only for terms that can be NULL. A value wrongly marked as not
// nullable would therefore sort its NULLs where the backend likes, so nullable has to be set
// whenever there is doubt.
std::string SqliteGenerator::directionSql(bool descending, bool nullable) const {
    return std::string(descending ? " DESC" : "") + (nullable ? nullsOrderSql(descending) : std::string());
}

std::string SqliteGenerator::genFrom(const std::vector<TableRefPtr>& from, Scope& scope) {
    std::string sql;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (i) sql += ", ";
        sql += genTableRef(*from[i], scope);
    }
    return sql;
}

// Writes one entry of FROM and appends what it exposes to scope.sources. The order of the sources
// is the order of the text, which star expansion and the outer join handling below depend on.
std::string SqliteGenerator::genTableRef(const TableRef& ref, Scope& scope) {
    switch (ref.kind) {
        case TableRef::Kind::Named: {
            auto t = resolveTable(ref.name, ref.line, ref.column);
            Source s = sourceFor(t, ref.alias);
            // Two sources with the same exposed name could not be told apart by a qualifier. FROM
            // item, item is refused, FROM item a, item b is accepted.
            for (const auto& other : scope.sources)
                if (sqldb::equalsIgnoreCase(other.refName, s.refName))
                    throw DbError(ErrorCode::Syntax,
                                  "The objects \"" + other.refName + "\" and \"" + s.refName +
                                      "\" in the FROM clause have the same exposed names. Use correlation names "
                                      "to distinguish them.",
                                  1013, ref.line, ref.column);
            std::string sql;
            if (!t.special.empty()) {
                sql = systemViewSql(t.special);
            } else if (&ref == rowidSource_) {
                // The rowid of FROM tables is hidden in UPDATE ... FROM; expose it by name.
                sql = std::string("(SELECT ") + rowidSql() + " AS \"__rowid\", * FROM " + t.sqlRef + ")";
            } else {
                sql = t.sqlRef;
            }
            sql += " AS " + quote(s.sqlName);
            scope.sources.push_back(std::move(s));
            return sql;
        }
        case TableRef::Kind::Derived: {
            if (&ref == rowidSource_) {
                // The target of an UPDATE given as a derived table: one table, plain rows.
                const Query& q = *ref.query;
                const SelectCore& c = q.cores[0];
                // Every row of the derived table has to stand for exactly one row of one table, or
                // there would be no row id to update by. A WHERE inside is allowed, since it only
                // leaves rows out.
                if (q.cores.size() != 1 || c.from.size() != 1 || c.from[0]->kind != TableRef::Kind::Named ||
                    !c.groupBy.empty() || c.distinct || c.top || c.having)
                    throw DbError(ErrorCode::Unsupported,
                                  "The derived table '" + ref.alias +
                                      "' is not updatable because it is not a plain "
                                      "selection from one table.",
                                  4405, ref.line, ref.column);
                rowidCore_ = &c;
            }
            // The derived table gets the parent scope, not this one: it may name columns of an
            // enclosing query but not those of its neighbours in the same FROM.
            auto out = genQuery(*ref.query, scope.parent);
            Source s;
            s.refName = ref.alias;
            s.sqlName = ref.alias;
            s.derived = true;
            for (std::size_t i = 0; i < out.values.size(); ++i) {
                SourceColumn c;
                c.name = out.names[i];
                c.value = out.values[i];
                // The SQL is searched for the engine's tsql_ functions and for a quoted name
                // directly followed by a parenthesis, which is how registeredFunctionSql calls are
                // written. This must be done before the SQL is cleared below, as outside the
                // derived table the column is known by its name alone.
                c.computed = c.value.sql.find("tsql_") != std::string::npos ||
                             c.value.sql.find("\"(") != std::string::npos;
                c.value.sql.clear();
                c.value.literal = nullptr;
                c.value.aggregate = false;
                s.columns.push_back(std::move(c));
            }
            scope.sources.push_back(std::move(s));
            return "(" + out.sql + ") AS " + quote(ref.alias);
        }
        case TableRef::Kind::Join: {
            // The two counts split the source list: from before up to leftCount are the tables of
            // the left side, from there to the end those of the right. Sources of earlier FROM
            // entries lie in front and are not touched.
            const std::size_t before = scope.sources.size();
            std::string left = genTableRef(*ref.left, scope);
            std::size_t leftCount = scope.sources.size();
            std::string right = genTableRef(*ref.right, scope);
            // The side an outer join may find no row of gives NULL there.
            auto mayBeNull = [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i)
                    for (auto& c : scope.sources[i].columns) c.value.nullable = true;
            };
            // A left join can leave its right side empty, a right join its left side, a full join
            // both. In a LEFT JOIN b with counts 0 and 1, only b is marked, so ORDER BY b.x places
            // NULLs even if x is declared NOT NULL.
            if (ref.join == JoinType::Left || ref.join == JoinType::Full)
                mayBeNull(leftCount, scope.sources.size());
            if (ref.join == JoinType::Right || ref.join == JoinType::Full) mayBeNull(before, leftCount);
            const char* kw = "JOIN";
            switch (ref.join) {
                case JoinType::Inner: kw = "JOIN"; break;
                case JoinType::Left: kw = "LEFT JOIN"; break;
                case JoinType::Right: kw = "RIGHT JOIN"; break;
                case JoinType::Full: kw = "FULL JOIN"; break;
                case JoinType::Cross: kw = "CROSS JOIN"; break;
            }
            std::string sql = left + " " + kw + " " + right;
            // Generated after both sides, because the condition may name columns of either.
            if (ref.on) sql += " ON " + gen(*ref.on, scope).sql;
            return sql;
        }
    }
    return {};
}

// Generates a subquery used as a value. It must have one column. Where its shape does not already
// limit it to one row, it is written so that a second row raises an error; for that it is
// generated again with its item inside aggregates.
GenValue SqliteGenerator::genSubquery(const Query& q, Scope& scope) {
    auto out = genQuery(q, &scope);
    if (out.values.size() != 1)
        throw DbError(ErrorCode::Syntax,
                      "Only one expression can be specified in the select list when the subquery is not "
                      "introduced with EXISTS.",
                      116, q.line, q.column);
    GenValue v = out.values[0];
    // No row found is NULL, whatever the item.
    v.nullable = true;
    v.literal = nullptr;
    v.aggregate = false;
    v.baseTable.clear();
    v.baseColumn.clear();
    const SelectCore& core = q.cores[0];
    // At most one row comes from an aggregate without GROUP BY, from TOP 1 written as a constant,
    // and from a select without FROM. These need no counting.
    bool singleRow = q.cores.size() == 1 &&
                     ((core.groupBy.empty() && v.type.isKnown() && out.values[0].aggregate) ||
                      (core.top && core.top->kind == ExprKind::Literal && core.top->text == "1") || core.from.empty());
    // Only a plain selection can be rewritten with count and min around its item. An aggregate or
    // window function cannot stand inside min, and grouping, DISTINCT, TOP or a sort would change
    // what is counted.
    bool simple = q.cores.size() == 1 && core.groupBy.empty() && !core.having && !core.distinct && !core.top &&
                  q.orderBy.empty() && !out.values[0].aggregate && !core.from.empty() &&
                  !callsWindow(*core.items[0].expr);
    if (singleRow || !simple || pinsWholeNumberKey(core)) {
        v.sql = "(" + out.sql + ")";
        return v;
    }
    // A subquery that yields several rows is an error, as on the server.
    Scope inner;
    // A fresh scope is needed because the names are resolved a second time. Parameters that the
    // first run added are found again by param(), so they keep their numbers.
    inner.parent = &scope;
    std::string from = genFrom(core.from, inner);
    GenValue item = gen(*core.items[0].expr, inner);
    // Over no rows the count is 0 and min gives NULL; over one row, say 7, min gives 7; over two
    // rows the error value is evaluated and the statement fails. CASE evaluates only the branch it
    // takes, so the error does not arise otherwise.
    std::string sql = "(SELECT CASE WHEN count(*) > 1 THEN " + errorValueSql(512, "min(" + item.sql + ")") +
                      " ELSE min(" + item.sql + ") END FROM " + from;
    if (core.where) sql += " WHERE " + gen(*core.where, inner).sql;
    v.sql = sql + ")";
    return v;
}

// A subquery over one table whose WHERE sets every column of the table's
// primary key equal to a value from outside finds one row at most, so it
// needs no count of its rows to refuse several (a price looked up by item and
// unit for every sale line). Only whole-number keys: a text key may compare
// under another collation than the one that keeps it unique, and a number
// compared with it turns it into a number.
bool SqliteGenerator::pinsWholeNumberKey(const SelectCore& core) {
    // Answers true only when the shape proves it; in every unclear case it answers false, which
    // costs a row count but never a missed error.
    if (core.from.size() != 1 || core.from[0]->kind != TableRef::Kind::Named || !core.where) return false;
    const TableRef& ref = *core.from[0];
    const ResolvedTable t = resolveTable(ref.name, ref.line, ref.column);
    if (!t.table || t.table->isView) return false;
    const CatalogTable& table = *t.table;
    // The table's column that an expression names, or -1 for anything else.
    auto columnOf = [&](const Expr& e) {
        // Returns the column's index in the table. An unqualified name that the table has is its
        // own column, even if an outer query has one of the same name, as resolveColumn would
        // decide.
        if (e.kind != ExprKind::Column) return -1;
        if (e.names.size() >= 2) {
            const std::string& qualifier = e.names[e.names.size() - 2];
            // An aliased table's own name names the outer query's table.
            if (!sqldb::equalsIgnoreCase(qualifier, ref.alias.empty() ? table.name : ref.alias)) return -1;
        }
        return table.findColumn(e.names.back());
    };
    // With a single table in FROM, a column that is not its own can only come from an enclosing
    // query. Function calls and arithmetic are not accepted, even if they contain constants only.
    auto fromOutside = [&](const Expr& e) {
        switch (e.kind) {
            case ExprKind::Literal:
            case ExprKind::Variable:
            case ExprKind::Parameter: return true;
            case ExprKind::Column: return columnOf(e) < 0;
            default: return false;
        }
    };
    std::vector<bool> pinned(table.columns.size(), false);
    // Walks the conditions joined by AND, each of which must hold for a row to be found. OR and
    // NOT are not entered, because an equality below them need not hold. For p.FItemID = s.FItemID
    // AND p.FUnitID = 3 both columns of p are marked.
    std::vector<const Expr*> terms{core.where.get()};
    while (!terms.empty()) {
        const Expr& e = *terms.back();
        terms.pop_back();
        if (e.kind == ExprKind::And) {
            for (const auto& a : e.args) terms.push_back(a.get());
        } else if (e.kind == ExprKind::Compare && e.text == "=") {
            // Both directions are tried, so 3 = FUnitID counts like FUnitID = 3. Two columns of
            // the same table pin nothing, since neither value comes from outside.
            for (int side = 0; side < 2; ++side) {
                const int c = columnOf(*e.args[side]);
                if (c >= 0 && fromOutside(*e.args[1 - side])) pinned[static_cast<std::size_t>(c)] = true;
            }
        }
    }
    // Without this a table that has no primary key would pass the loop and count as pinned. With a
    // key of two columns, both must be whole numbers and marked.
    bool anyKey = false;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const CatalogColumn& c = table.columns[i];
        if (!c.primaryKey) continue;
        if (!c.type.isInteger() || !pinned[i]) return false;
        anyKey = true;
    }
    return anyKey;
}

// ---- expressions -----------------------------------------------------------

GenValue SqliteGenerator::genLiteral(const Expr& e) {
    GenValue v;
    v.literal = &e;
    v.nullable = false;
    if (e.literalSlot >= 0) {
        // Bound as a parameter: the same SQL serves every value. The type comes
        // from the literal's kind; nothing may be folded from its value.
        Expr copy;
        // The copy is made without the slot, so the inner call takes the ordinary path below and
        // works out the type. Its SQL is then replaced by the parameter marker and its literal
        // pointer cleared, which stops asNumber, asDate and the like from folding the value.
        copy.kind = ExprKind::Literal;
        copy.literal = e.literal;
        copy.national = e.national;
        copy.text = e.text;
        GenValue typed = genLiteral(copy);
        // The minus sign is kept in the slot's name. param() compares names, so a literal used
        // both plain and negated gets two parameters.
        typed.slot = ParamSlot{ParamSlot::Kind::Literal, e.slotNegated ? "-" : "", e.literalSlot};
        typed.sql = param(*typed.slot, typed.type);
        typed.literal = nullptr;
        typed.bound = true;
        return typed;
    }
    switch (e.literal) {
        case LiteralKind::Null:
            v.sql = "NULL";
            v.isNull = true;
            v.literal = nullptr;
            v.nullable = true;
            break;
        case LiteralKind::Integer: {
            v.sql = e.text;
            // 2147483647 is an int and 2147483648 a bigint. The length is tested too, because
            // strtoll stops at the limits of its range for longer texts: from 19 characters on the
            // literal becomes a decimal of that many digits, as it may not fit a bigint.
            long long n = std::strtoll(e.text.c_str(), nullptr, 10);
            bool big = e.text.size() > 10 || n > 2147483647LL || n < -2147483648LL;
            if (e.text.size() > 18) {
                v.type = TypeInfo::decimal(static_cast<int>(e.text.size()), 0);
            } else {
                v.type = TypeInfo::of(big ? ColumnType::BigInt : ColumnType::Integer);
            }
            break;
        }
        case LiteralKind::Decimal: {
            // Adds the digit that may be left out around the point: .5 becomes 0.5, -.5 becomes
            // -0.5 and 5. becomes 5.0.
            v.sql = e.text;
            if (v.sql[0] == '.') v.sql = "0" + v.sql;
            if (v.sql.rfind("-.", 0) == 0) v.sql = "-0" + v.sql.substr(1);
            if (v.sql.back() == '.') v.sql += "0";
            auto dot = e.text.find('.');
            // The scale is the number of characters behind the point and the precision the number
            // of digits, without sign and point: 12.50 has type decimal(4,2), .5 has decimal(1,1).
            int scale = static_cast<int>(e.text.size() - dot - 1);
            int digits = 0;
            for (char c : e.text)
                if (c >= '0' && c <= '9') ++digits;
            v.type = TypeInfo::decimal(std::max(digits, 1), scale);
            break;
        }
        case LiteralKind::Float:
            v.sql = e.text;
            v.type = TypeInfo::of(ColumnType::Float);
            break;
        case LiteralKind::String:
            v.sql = stringLiteral(e.text);
            // The length counts characters, not UTF-8 bytes, and is at least 1: size 0 means
            // unlimited here, so an empty string must not report it.
            v.type = TypeInfo::text(static_cast<int>(std::max<std::size_t>(sqldb::utf8Length(e.text), 1)), e.national);
            break;
        case LiteralKind::Binary:
            // A byte takes two digits, so an odd count gets a leading zero: ABC becomes 0ABC.
            v.sql = blobLiteral(e.text.size() % 2 ? "0" + e.text : e.text);
            v.type = TypeInfo::of(ColumnType::Blob);
            v.literal = nullptr;
            break;
    }
    return v;
}

namespace {

// The same expression as written but for how its columns are named (which
// columns they are, the SQL written for both tells), and subqueries only as
// the same one.
bool sameExpr(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.literal != b.literal || a.text != b.text || a.negated != b.negated ||
        a.distinct != b.distinct || a.hasOperand != b.hasOperand || a.hasElse != b.hasElse ||
        a.paramIndex != b.paramIndex || a.style != b.style || a.slotNegated != b.slotNegated || a.query != b.query ||
        a.type.name != b.type.name || a.type.arg1 != b.type.arg1 || a.type.arg2 != b.type.arg2 ||
        a.args.size() != b.args.size())
        return false;
    if (a.kind != ExprKind::Column) {
        if (a.names.size() != b.names.size()) return false;
        for (std::size_t i = 0; i < a.names.size(); ++i)
            if (!sqldb::equalsIgnoreCase(a.names[i], b.names[i])) return false;
    }
    // The two negations compare whether both arguments are present before either is followed; two
    // missing ones count as equal.
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!a.args[i] != !b.args[i] || (a.args[i] && !sameExpr(*a.args[i], *b.args[i]))) return false;
    return true;
}

}  // namespace

std::string SqliteGenerator::withoutParameterNumbers(const std::string& sql) {
    // A bound value written twice takes a parameter each time.
    std::string out;
    // Drops the digits behind $ and ?, so that $3 and $7 both become $. The result is only for
    // comparing two texts treated the same way, never for running.
    for (std::size_t i = 0; i < sql.size(); ++i) {
        out += sql[i];
        if (sql[i] == '$' || sql[i] == '?')
            while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) ++i;
    }
    return out;
}

// Every nested expression is generated through this function, so a grouped text is recognised at
// any depth, for instance inside a concatenation in the select list. Where no grouped texts are
// recorded it adds nothing to genExpr.
GenValue SqliteGenerator::gen(const Expr& e, Scope& scope) {
    GenValue v = genExpr(e, scope);
    if (groupedTexts_.empty() || !v.type.isText()) return v;
    for (const auto& g : groupedTexts_)
        // Written as the grouped text, and naming the same columns.
        if (sameExpr(e, *g.expr) && withoutParameterNumbers(v.sql) == g.sql) {
            // The group's text, as the query groups it. In a subquery the
            // server matches only an outer query's columns to its GROUP BY:
            // there the text is the least of the group's keys (all equal),
            // an aggregate of the outer query.
            v.sql = (g.scope == &scope ? "(" : "min(") + g.key + ")";
            v.caseInsensitive = true;
            break;
        }
    return v;
}

// Generates an expression by its kind. Operators pass the aggregate mark of their operands
// upwards, as genSubquery relies on it to see that a subquery yields one row. Conditions get the
// type bit.
GenValue SqliteGenerator::genExpr(const Expr& e, Scope& scope) {
    switch (e.kind) {
        case ExprKind::Literal: return genLiteral(e);
        case ExprKind::Column: return resolveColumn(e, scope);
        case ExprKind::Star: failAt(e, ErrorCode::Syntax, "Incorrect syntax near '*'.", 102);
        case ExprKind::Variable: {
            // Variable names ignore case. The lower-case name also goes into the slot, so @Id and
            // @ID share one parameter.
            std::string name = sqldb::toLowerAscii(e.text);
            auto type = ctx_.variableType(name);
            if (!type) failAt(e, ErrorCode::Syntax, "Must declare the scalar variable \"" + e.text + "\".", 137);
            GenValue v;
            v.slot = ParamSlot{ParamSlot::Kind::Variable, name, 0};
            v.sql = param(*v.slot, *type);
            v.type = *type;
            v.bound = true;
            v.declaredSize = true;
            return v;
        }
        case ExprKind::SystemVariable: {
            // The names are compared as they stand, in lower case. Anything not listed is refused
            // while the statement is planned, before any part of it runs.
            static const char* known[] = {"@@rowcount",      "@@fetch_status", "@@identity",  "@@trancount",
                                          "@@error",         "@@spid",         "@@version",   "@@servername",
                                          "@@language",      "@@nestlevel",    "@@datefirst", "@@procid",
                                          "@@max_precision", "@@options"};
            bool ok = false;
            for (auto* k : known) ok = ok || e.text == k;
            if (!ok) failAt(e, ErrorCode::Unsupported, "The construct '" + e.text + "' is not supported.");
            GenValue v;
            v.type = (e.text == "@@version" || e.text == "@@servername" || e.text == "@@language")
                         ? TypeInfo::text(128, true)
                     : e.text == "@@identity" ? TypeInfo::decimal(38, 0)
                                              : intType();
            v.sql = param({ParamSlot::Kind::System, e.text, 0}, v.type);
            return v;
        }
        case ExprKind::Parameter: {
            GenValue v;
            // The type of a batch parameter is not known here and stays unknown in the value.
            // Expressions around it therefore leave the choice to the runtime functions or adopt
            // the type of the other side.
            v.slot = ParamSlot{ParamSlot::Kind::BatchParameter, "", e.paramIndex};
            v.sql = param(*v.slot);
            v.bound = true;
            return v;
        }
        case ExprKind::Unary: {
            GenValue a = gen(*e.args[0], scope);
            GenValue v;
            v.aggregate = a.aggregate;
            if (e.text == "-") {
                // Negating a text first converts it to a number, and the result counts as float.
                v.sql = "(-" + (a.type.isText() ? asNumber(a) : a.sql) + ")";
                v.type = a.type.isText() ? TypeInfo::of(ColumnType::Float) : a.type;
            } else {
                v.sql = "(~" + a.sql + ")";
                v.type = a.type;
            }
            return v;
        }
        case ExprKind::Binary: return genBinary(e, scope);
        case ExprKind::Compare: {
            GenValue a = gen(*e.args[0], scope);
            GenValue b = gen(*e.args[1], scope);
            return genCompare(a, e.text, b);
        }
        case ExprKind::And:
        case ExprKind::Or: {
            GenValue a = gen(*e.args[0], scope);
            GenValue b = gen(*e.args[1], scope);
            GenValue v;
            v.sql = "(" + a.sql + (e.kind == ExprKind::And ? " AND " : " OR ") + b.sql + ")";
            v.type = TypeInfo::of(ColumnType::Bit);
            v.aggregate = a.aggregate || b.aggregate;
            return v;
        }
        case ExprKind::Not: {
            GenValue a = gen(*e.args[0], scope);
            GenValue v;
            v.sql = "(NOT " + a.sql + ")";
            v.type = TypeInfo::of(ColumnType::Bit);
            v.aggregate = a.aggregate;
            return v;
        }
        case ExprKind::Like: {
            GenValue a = gen(*e.args[0], scope);
            GenValue p = gen(*e.args[1], scope);
            std::string left = a.type.isDateTime() || a.type.isNumeric() ? asText(a) : a.sql;
            // SQLite's LIKE knows only % and _. A pattern such as 'A[0-9]%' needs tsql_like, and
            // so does one with an ESCAPE character, which arrives as a third argument.
            bool classes = p.literal && p.literal->literal == LiteralKind::String &&
                           p.literal->text.find('[') != std::string::npos;
            GenValue v;
            v.type = TypeInfo::of(ColumnType::Bit);
            if (classes || e.args.size() > 2) {
                v.sql = "tsql_like(" + left + ", " + p.sql;
                if (e.args.size() > 2) v.sql += ", " + gen(*e.args[2], scope).sql;
                v.sql = predicateSql(v.sql + ")");
                if (e.negated) v.sql = "(NOT " + v.sql + ")";
            } else {
                v.sql = likeSql(left, p.sql, e.negated);
            }
            v.aggregate = a.aggregate;
            return v;
        }
        case ExprKind::Between: {
            GenValue a = gen(*e.args[0], scope);
            GenValue lo = gen(*e.args[1], scope);
            GenValue hi = gen(*e.args[2], scope);
            GenValue v;
            v.type = TypeInfo::of(ColumnType::Bit);
            // Written as two comparisons so that each bound is converted on its own terms: a date
            // column between a text and a date converts only what needs it. The negation goes
            // around both, which keeps the result NULL where it is undecided.
            v.sql = "(" + genCompare(a, ">=", lo).sql + " AND " + genCompare(a, "<=", hi).sql + ")";
            if (e.negated) v.sql = "(NOT " + v.sql + ")";
            v.aggregate = a.aggregate;
            return v;
        }
        case ExprKind::InList:
        case ExprKind::InQuery: return genIn(e, scope);
        case ExprKind::Exists: {
            auto out = genQuery(*e.query, &scope);
            GenValue v;
            v.type = TypeInfo::of(ColumnType::Bit);
            v.sql = "EXISTS (" + out.sql + ")";
            return v;
        }
        case ExprKind::IsNull: {
            GenValue a = gen(*e.args[0], scope);
            GenValue v;
            v.type = TypeInfo::of(ColumnType::Bit);
            v.sql = "(" + a.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
            v.aggregate = a.aggregate;
            return v;
        }
        case ExprKind::Case: return genCase(e, scope);
        case ExprKind::Function: return genFunction(e, scope);
        case ExprKind::Cast: return genCast(e, scope);
        case ExprKind::Subquery: return genSubquery(*e.query, scope);
    }
    failAt(e, ErrorCode::Unsupported, "The construct is not supported.");
}

std::string SqliteGenerator::asNumber(const GenValue& v) {
    // Converts at planning time what it can and leaves the rest to the engine. Numbers and NULL
    // stay as they are, a readable text literal is written as a number, dates are cast to float,
    // and everything else, unknown types included, goes through tsql_num when the statement runs.
    if (v.type.isNumeric() || v.isNull) return v.sql;
    if (v.literal && v.literal->literal == LiteralKind::String) {
        auto t = sqldb::trimBlanks(v.literal->text);
        // An empty or blank text counts as 0, as on the server. A literal that is no number falls
        // through to tsql_num, so that planning does not fail over a value that may never be
        // reached.
        if (t.empty()) return "0";
        if (auto n = parseNumber(t)) {
            if (n->integral) return std::to_string(n->integer);
            return sqldb::formatReal(n->real);
        }
    }
    if (v.type.isDateTime()) return castSql(v, TypeInfo::of(ColumnType::Float), -1);
    return "tsql_num(" + v.sql + ")";
}

std::string SqliteGenerator::asDate(const GenValue& v, bool small) {
    // A date needs no conversion unless a smalldatetime is wanted and the value is a full
    // datetime; then it has to be brought to whole minutes by the cast below.
    if (v.isNull || (v.type.isDateTime() && (v.type.small || !small))) return v.sql;
    if (v.literal && v.literal->literal == LiteralKind::String) {
        // A readable date literal is written in the stored form at once, so the comparison is with
        // a constant. An unreadable one is left for the runtime.
        if (auto c = datetimeText(v.literal->text, small)) return stringLiteral(*c);
    }
    if (small) {
        TypeInfo to = TypeInfo::of(ColumnType::DateTime);
        to.small = true;
        return castSql(v, to, -1);
    }
    // A bound value is asked for as a date parameter of its own, so it need not be converted by
    // SQL for each row. Where that is not possible, the conversion is wrapped by onceSql, since a
    // bound value is the same for all rows.
    if (v.bound) {
        std::string converted = boundDateSql(v);
        if (!converted.empty()) return converted;
    }
    std::string sql = dateResultSql("tsql_date(" + v.sql + ")");
    return v.bound ? onceSql(sql) : sql;
}

std::string SqliteGenerator::asText(const GenValue& v) {
    if (v.type.isText() || v.isNull || !v.type.isKnown()) return v.sql;
    // An integer literal becomes its digits in quotes, as written, without a cast.
    if (v.literal && v.type.isInteger()) return stringLiteral(v.literal->text);
    return castSql(v, TypeInfo::text(0), -1);
}

// Calls the runtime cast with the value, its source type, the target type and the style; a style
// of -1 means that none was given. An unknown source type is passed as an empty name.
std::string SqliteGenerator::castSql(const GenValue& v, const TypeInfo& to, int style) {
    std::string fromSpec = v.type.isKnown() ? v.type.sqlName() : "";
    return "tsql_cast(" + v.sql + ", " + typeSpecSql(fromSpec) + ", " + typeSpecSql(to.sqlName()) + ", " +
           std::to_string(style) + ")";
}

std::string SqliteGenerator::typeSpecSql(const std::string& name) const {
    // Under these three flags the type is written by its name, not by its number. In other
    // statements the number is used where the type has one, and the name where it has none.
    if (inStoredText_ || inDefinition_ || inCheck_) return stringLiteral(name);
    // The type the function would read from the name, as one number.
    if (const auto code = typeCode(sqldb::parseTypeName(name))) return std::to_string(*code);
    return stringLiteral(name);
}

// Asks for the same bound value in a second form. Because the slot differs in asDate, it stands
// beside the plain parameter and does not replace it. An empty result tells the caller that the
// value has no slot and must be converted in SQL.
std::string SqliteGenerator::boundDateSql(const GenValue& v) {
    if (!v.slot) return {};
    ParamSlot slot = *v.slot;
    slot.asDate = true;
    return param(slot, TypeInfo::of(ColumnType::DateTime));
}

std::string SqliteGenerator::boundCastSql(const GenValue& v, const TypeInfo& to) {
    // Only a parameter of unknown type can take the target type on binding. A value with a known
    // type needs a real conversion, and one already asked for as a date has its form; both give an
    // empty result.
    if (!v.slot || v.type.isKnown() || v.slot->asDate) return {};
    ParamSlot slot = *v.slot;
    slot.castTo = to;
    return param(slot, to);
}

std::string SqliteGenerator::convertImplicit(const GenValue& v, const TypeInfo& to) {
    if (v.isNull || !to.isKnown() || !v.type.isKnown()) {
        // A value of unknown type going to a date is still converted, because a date has one
        // stored form that comparisons rely on. For other targets it is passed on as it is.
        if (to.isDateTime() && !v.isNull && !v.type.isKnown()) return dateResultSql("tsql_date(" + v.sql + ")");
        return v.sql;
    }
    if (to.isDateTime()) return asDate(v);
    if (to.isNumeric()) {
        if (v.type.isNumeric()) return v.sql;
        if (v.type.isText()) return asNumber(v);
        return castSql(v, to, -1);
    }
    if (to.isText()) return asText(v);
    return v.sql;
}

// Brings both sides to a common type before comparing. A date on either side makes both dates, a
// number makes the text beside it a number, and text with text or with an unknown type compares
// under the collation. A text column FCode compared with 5 becomes tsql_num("FCode") = 5.
GenValue SqliteGenerator::genCompare(const GenValue& a, const std::string& op, const GenValue& b) {
    GenValue v;
    v.type = TypeInfo::of(ColumnType::Bit);
    v.aggregate = a.aggregate || b.aggregate;
    std::string sop = op;
    const TypeInfo& ta = a.type;
    const TypeInfo& tb = b.type;
    std::string l = a.sql, r = b.sql;
    if (a.isNull || b.isNull) {
        // Comparing with NULL is never true.
    } else if (ta.isDateTime() || tb.isDateTime()) {
        // The other side takes the date's type: a smalldatetime compares in whole minutes.
        bool small = (!ta.isDateTime() || ta.small) && (!tb.isDateTime() || tb.small);
        // A smalldatetime column against a text reads the text to the minute. Against a full
        // datetime small is false, and the smalldatetime side is used as it stands.
        l = asDate(a, small);
        r = asDate(b, small);
    } else if (ta.isText() && tb.isText()) {
        v.sql = textCompareSql(l, sop, r);
        return v;
    } else if (ta.isText() && tb.isNumeric()) {
        l = asNumber(a);
    } else if (ta.isNumeric() && tb.isText()) {
        r = asNumber(b);
    } else if ((ta.isText() && !tb.isKnown()) || (!ta.isKnown() && tb.isText())) {
        v.sql = textCompareSql(l, sop, r);
        return v;
    }
    v.sql = "(" + l + " " + sop + " " + r + ")";
    return v;
}

GenValue SqliteGenerator::genIn(const Expr& e, Scope& scope) {
    GenValue a = gen(*e.args[0], scope);
    GenValue v;
    v.type = TypeInfo::of(ColumnType::Bit);
    v.aggregate = a.aggregate;
    std::string list;
    std::string left = a.sql;
    if (e.kind == ExprKind::InQuery) {
        auto out = genQuery(*e.query, &scope);
        if (out.values.size() != 1)
            failAt(e, ErrorCode::Syntax,
                   "Only one expression can be specified in the select list when the subquery is not introduced "
                   "with EXISTS.",
                   116);
        const TypeInfo& tb = out.values[0].type;
        // The first run of the subquery told its type. To convert each of its values it is wrapped
        // in another select, and generated again with forced names so that the wrapper can call
        // its column c1 whatever the query names it.
        if (a.type.isDateTime() && !tb.isDateTime()) {
            left = a.sql;
            list = "SELECT " + dateResultSql("tsql_date(c1)") + " FROM (" + genQuery(*e.query, &scope, true).sql +
                   ") AS \"__in\"";
        } else if (a.type.isText() && tb.isNumeric()) {
            left = asNumber(a);
            list = out.sql;
        } else if (a.type.isNumeric() && tb.isText()) {
            list = "SELECT tsql_num(c1) FROM (" + genQuery(*e.query, &scope, true).sql + ") AS \"__in\"";
        } else {
            // SQLite compares IN with the collation of the left operand, so it is written there
            // and not on the items.
            if (a.type.isText() || (!a.type.isKnown() && tb.isText())) left += collateSql();
            list = out.sql;
        }
    } else {
        std::vector<GenValue> items;
        bool anyNumber = false, anyText = false;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            items.push_back(gen(*e.args[i], scope));
            anyNumber = anyNumber || items.back().type.isNumeric();
            anyText = anyText || items.back().type.isText();
        }
        // One number in the list makes the whole comparison numeric, since numbers outrank text.
        // FCode IN ('10', 7) converts FCode with tsql_num and compares with 10 and 7.
        bool numeric = a.type.isNumeric() || (a.type.isText() && anyNumber);
        bool text = !numeric && !a.type.isDateTime() && (a.type.isText() || anyText);
        if (a.type.isText() && anyNumber) left = asNumber(a);
        std::vector<std::string> values;
        bool constant = true;
        for (const GenValue& item : items) {
            if (a.type.isDateTime()) values.push_back(asDate(item, a.type.small));
            else if (numeric) values.push_back(asNumber(item));
            else if (text) values.push_back(blanksIgnoredSql(item.sql));
            else values.push_back(item.sql);
            list += (values.size() > 1 ? ", " : "") + values.back();
            // Only literals, bound values and NULL count as constant. A list with any other item
            // is left to IN.
            constant = constant && (item.bound || item.literal || item.isNull);
        }
        if (text) left = blanksIgnoredSql(left) + collateSql();
        if (constant) {
            if (std::string compares = shortListCompares(left, values, e.negated); !compares.empty()) {
                v.sql = std::move(compares);
                return v;
            }
        }
    }
    v.sql = "(" + left + (e.negated ? " NOT IN (" : " IN (") + list + "))";
    return v;
}

std::string SqliteGenerator::shortListCompares(const std::string& left, const std::vector<std::string>& values,
                                               bool negated) const {
    // SQLite compares a list of two values in place, but of a longer list of
    // values the same for every row it builds an index each time the
    // statement runs: for the one card a save reads, that costs more than
    // the rest of the statement. A few values are compared one by one
    // instead, which is what IN means (NULL where none matches and a side is
    // NULL); the planner still searches an index of the column by them.
    // Only a column is named more than once: an expression would be worked
    // out again for each value.
    constexpr std::size_t kMostCompared = 8;
    // Applies to lists of three to eight values. A parenthesis in the left side is taken as the
    // sign of an expression. x IN (1, 2, 3) becomes ((x = 1 OR x = 2 OR x = 3)), and NOT IN puts
    // NOT before the inner parentheses.
    if (!comparesShortListsInPlace() || values.size() <= 2 || values.size() > kMostCompared ||
        left.find('(') != std::string::npos)
        return {};
    std::string sql = negated ? "(NOT (" : "((";
    for (std::size_t i = 0; i < values.size(); ++i) sql += (i ? " OR " : "") + left + " = " + values[i];
    return sql + "))";
}

GenValue SqliteGenerator::genBinary(const Expr& e, Scope& scope) {
    GenValue a = gen(*e.args[0], scope);
    GenValue b = gen(*e.args[1], scope);
    GenValue v;
    v.aggregate = a.aggregate || b.aggregate;
    char op = e.text[0];
    const TypeInfo& ta = a.type;
    const TypeInfo& tb = b.type;
    bool known = ta.isKnown() && tb.isKnown();
    // Arithmetic with a constant NULL is NULL, so the other operand need not be written. Its type
    // is kept, so that a CASE or a UNION around it still sees what the result would have been.
    if (a.isNull || b.isNull) {
        v.sql = "NULL";
        v.type = a.isNull ? tb : ta;
        return v;
    }
    if (op == '+') {
        if (ta.isText() && tb.isText()) {
            v.sql = "(" + a.sql + " || " + b.sql + ")";
            // varchar(10) + varchar(5) gives varchar(15). If either side is unlimited, shown by
            // size 0, the sum is unlimited as well.
            v.type = TypeInfo::text(ta.size > 0 && tb.size > 0 ? ta.size + tb.size : 0, ta.unicode || tb.unicode);
        } else if (ta.isDateTime() || tb.isDateTime()) {
            // Dates are added as numbers of days: both sides become floats, and the sum is turned
            // back into a date. So d + 1 is the same time on the next day.
            v.sql = "tsql_add(" + (ta.isDateTime() ? castSql(a, TypeInfo::of(ColumnType::Float), -1) : asNumber(a)) +
                    ", " + (tb.isDateTime() ? castSql(b, TypeInfo::of(ColumnType::Float), -1) : asNumber(b)) + ")";
            v.sql = dateResultSql("tsql_date(" + v.sql + ")");
            v.type = TypeInfo::of(ColumnType::DateTime);
        } else if (known && (ta.isNumeric() || tb.isNumeric())) {
            v.sql = "(" + asNumber(a) + " + " + asNumber(b) + ")";
            // A text beside a number is given the number's type for sizing the result: '5' + an
            // int is an int. The sum is rounded to the scale only if both sides were numbers to
            // begin with.
            v.type = arithmeticType(ta.isNumeric() ? ta : tb, tb.isNumeric() ? tb : ta, '+');
            if (ta.isNumeric() && tb.isNumeric()) v.sql = atDecimalScale(v.sql, v.type);
        } else {
            // Without both types it cannot be decided here whether + adds or joins, so the runtime
            // function gets the plain values.
            v.sql = "tsql_add(" + a.sql + ", " + b.sql + ")";
            v.type = ta.isKnown() ? ta : tb;
        }
        return v;
    }
    if (op == '-' && (ta.isDateTime() || tb.isDateTime())) {
        std::string x = ta.isDateTime() ? castSql(a, TypeInfo::of(ColumnType::Float), -1) : asNumber(a);
        std::string y = tb.isDateTime() ? castSql(b, TypeInfo::of(ColumnType::Float), -1) : asNumber(b);
        // The difference of two dates is a date again, as on the server, not a number of days. The
        // inner parentheses make the subtraction a single argument.
        v.sql = dateResultSql("tsql_date((" + x + " - " + y + "))");
        v.type = TypeInfo::of(ColumnType::DateTime);
        return v;
    }
    std::string x = ta.isKnown() ? asNumber(a) : a.sql;
    std::string y = tb.isKnown() ? asNumber(b) : b.sql;
    // For the operators other than + a text operand counts as float, so '5' * 2 is a float.
    TypeInfo nta = ta.isText() ? TypeInfo::of(ColumnType::Float) : ta;
    TypeInfo ntb = tb.isText() ? TypeInfo::of(ColumnType::Float) : tb;
    v.type = arithmeticType(nta, ntb, op);
    switch (op) {
        case '-':
        case '*':
            // The blanks around the operator are needed: 3 - -5 without them would contain two
            // minus signs in a row, which start a comment in SQL.
            v.sql = "(" + x + " " + op + " " + y + ")";
            if (ta.isNumeric() && tb.isNumeric()) v.sql = atDecimalScale(v.sql, v.type);
            break;
        case '/':
        case '%': {
            // Always through the runtime, a literal divisor too (one kept in the
            // text of a view): SQLite's own operators answer the smallest
            // bigint divided by -1 with a float where the server refuses it.
            bool integerDivision = nta.isInteger() && ntb.isInteger();
            if (op == '%') {
                v.sql = "tsql_mod(" + x + ", " + y + ")";
            } else {
                // The mode tells the runtime which division is meant: 1 for two integers, 0 for
                // other known types, 2 when a type is unknown and the values have to decide. 7 / 2
                // is written as tsql_div(7, 2, 1).
                int mode = !known ? 2 : integerDivision ? 1 : 0;
                v.sql = "tsql_div(" + x + ", " + y + ", " + std::to_string(mode) + ")";
            }
            break;
        }
        case '&':
        case '|': v.sql = "(" + x + " " + op + " " + y + ")"; break;
        // SQLite has no exclusive-or operator. The bits set in either value less those set in both
        // give the same: for 6 and 3 that is 7 - 2 = 5.
        case '^': v.sql = "((" + x + " | " + y + ") - (" + x + " & " + y + "))"; break;
        default: failAt(e, ErrorCode::Unsupported, "The operator '" + e.text + "' is not supported.");
    }
    return v;
}

// Finds the common type of several alternatives, such as the branches of a CASE. NULL constants
// have no say; if there is nothing else, the type stays unknown.
TypeInfo resultTypeOf(const std::vector<const GenValue*>& values) {
    TypeInfo type;
    for (const GenValue* g : values)
        if (!g->isNull && typePrecedence(g->type) > typePrecedence(type)) type = g->type;
    if (type.isText()) {
        // The longest of the texts; unlimited when any is.
        for (const GenValue* g : values) {
            if (g->isNull || !g->type.isText()) continue;
            type.unicode = type.unicode || g->type.unicode;
            type.isLong = type.isLong || g->type.isLong;
            // Size 0 is no length but means unlimited, so it must win over any number and cannot
            // go through max. varchar(5) and nvarchar(3) together give nvarchar(5).
            if (g->type.size == 0 || type.size == 0) type.size = 0;
            else type.size = std::max(type.size, g->type.size);
            type.fixedLength = type.fixedLength && g->type.fixedLength;
        }
    } else if (type.type == ColumnType::Decimal) {
        // Room for the integer digits and the decimals of every exact branch.
        int scale = 0, digits = 0;
        // Integer digits and decimals are widened separately. decimal(5,2) beside an int needs 10
        // integer digits and 2 decimals, so decimal(12,2); taking the larger precision alone would
        // cut off digits. The total stops at 38.
        for (const GenValue* g : values) {
            if (g->isNull || !g->type.isExact()) continue;
            bool fraction = g->type.type == ColumnType::Decimal || g->type.type == ColumnType::Money;
            int p = fraction ? g->type.precision : integerPrecision(g->type);
            int sc = fraction ? g->type.scale : 0;
            scale = std::max(scale, sc);
            digits = std::max(digits, p - sc);
        }
        type = TypeInfo::decimal(std::min(38, digits + scale), scale);
    }
    return type;
}

// Converts one branch to the type the whole CASE has. Dates and numeric targets for text need
// work; a number in a numeric result is written as it is, because SQLite does not distinguish the
// numeric types there.
std::string SqliteGenerator::convertBranch(const GenValue& g, const TypeInfo& to) {
    if (g.isNull || !to.isKnown() || !g.type.isKnown()) return g.sql;
    if (to.isDateTime()) return asDate(g, to.small);
    if (!to.isNumeric() || !g.type.isText()) return g.sql;
    // Text in a numeric result converts, or fails the row that takes it.
    if (g.literal && g.literal->literal == LiteralKind::String) {
        // A text constant in a numeric result is converted now: ELSE '2' beside an int is written
        // as 2. A text that does not convert is cast at run time instead.
        try {
            Value n = convertValue(Value(g.literal->text), g.type, to);
            if (n.isInteger()) return std::to_string(n.integer());
            return sqldb::formatReal(n.real());
        } catch (const DbError&) {
            // Left to the row: only a row that takes this branch fails.
            automation::DropError(automation::Dropped::Probe);
        }
    }
    return castSql(g, to, -1);
}

GenValue SqliteGenerator::genCase(const Expr& e, Scope& scope) {
    std::size_t i = 0;
    std::optional<GenValue> operand;
    if (e.hasOperand) operand = gen(*e.args[i++], scope);
    std::vector<std::pair<std::string, GenValue>> branches;
    bool aggregate = operand && operand->aggregate;
    // The arguments are the operand if there is one, then WHEN and THEN in turn, then ELSE if
    // there is one. With an operand, two pairs and an ELSE there are six: the pairs start at 1 and
    // 3, and end is 5.
    std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
    for (; i + 1 < end + 1 && i < end; i += 2) {
        GenValue when = gen(*e.args[i], scope);
        // CASE x WHEN 1 is written as a plain condition x = 1, so that each WHEN value gets the
        // conversion and collation genCompare gives it. The operand's SQL is therefore repeated in
        // every branch.
        std::string cond = operand ? genCompare(*operand, "=", when).sql : when.sql;
        GenValue then = gen(*e.args[i + 1], scope);
        aggregate = aggregate || when.aggregate || then.aggregate;
        branches.emplace_back(cond, std::move(then));
    }
    std::optional<GenValue> otherwise;
    if (e.hasElse) otherwise = gen(*e.args.back(), scope);
    // The CASE has the type of highest precedence among its results.
    std::vector<const GenValue*> results;
    // Pointers into branches are safe to hold from here on, because the vector no longer grows.
    for (auto& [c, g] : branches) results.push_back(&g);
    if (otherwise) results.push_back(&*otherwise);
    if (std::all_of(results.begin(), results.end(), [](const GenValue* g) { return g->isNull; }))
        failAt(e, ErrorCode::Syntax,
               "At least one of the result expressions in a CASE specification must be an expression other than "
               "the NULL constant.",
               8133);
    TypeInfo type = resultTypeOf(results);
    GenValue v;
    v.sql = "CASE";
    for (auto& [c, g] : branches) v.sql += " WHEN " + c + " THEN " + convertBranch(g, type);
    if (otherwise) {
        v.sql += " ELSE " + convertBranch(*otherwise, type);
        aggregate = aggregate || otherwise->aggregate;
    }
    v.sql += " END";
    v.type = type;
    v.aggregate = aggregate;
    return v;
}

GenValue SqliteGenerator::genCast(const Expr& e, Scope& scope) {
    GenValue a = gen(*e.args[0], scope);
    TypeInfo to = e.type.info();
    int style = -1;
    if (e.args.size() > 1) {
        // The style becomes a number in the call's text and decides below whether a date may be
        // converted early, so it has to be known while the SQL is written.
        const Expr& s = *e.args[1];
        if (s.kind != ExprKind::Literal || s.literal != LiteralKind::Integer)
            failAt(s, ErrorCode::Unsupported, "The construct 'CONVERT with a computed style' is not supported.");
        style = std::atoi(s.text.c_str());
    }
    // A character type without a length means 30 characters in CAST and CONVERT.
    if (to.isText() && !to.isLong && e.type.arg1 < 0) {
        std::string n = sqldb::toLowerAscii(e.type.name);
        if (n == "char" || n == "varchar" || n == "nchar" || n == "nvarchar") to.size = 30;
    }
    GenValue v;
    v.type = to;
    v.aggregate = a.aggregate;
    if (a.isNull) {
        v.sql = "NULL";
        return v;
    }
    // Cheap cases that need no function.
    if (to.isText() && a.type.isText() && to.size == 0) {
        v.sql = a.sql;
        return v;
    }
    // Between integer types the stored value stays the same, so no call is needed. Bit is excluded
    // because the conversion changes the value: 5 becomes 1.
    if (to.isInteger() && a.type.isInteger() && to.type != ColumnType::Bit) {
        v.sql = a.sql;
        return v;
    }
    // Only without a style, since a style changes how the text is read. A text that is no date
    // goes on to the runtime cast.
    if (to.isDateTime() && a.literal && a.literal->literal == LiteralKind::String && style < 0) {
        if (auto c = datetimeText(a.literal->text, to.small)) {
            v.sql = stringLiteral(*c);
            return v;
        }
    }
    v.sql = castSql(a, to, style);
    return v;
}

// Refuses a window function where T-SQL does not allow one. genCore sets Refused for a whole
// select and Allowed for the items and ORDER BY; overSql sets Nested for the expressions inside
// its own OVER.
void SqliteGenerator::checkWindowPlace(const Expr& call) const {
    if (windowPlace_ == WindowPlace::Refused)
        failAt(call, ErrorCode::Syntax, "Windowed functions can only appear in the SELECT or ORDER BY clauses.", 4108);
    if (windowPlace_ == WindowPlace::Nested)
        failAt(call, ErrorCode::Syntax,
               "Windowed functions cannot be used in the context of another windowed function or aggregate.", 4109);
}

std::string SqliteGenerator::overSql(const Expr& call, Scope& scope) {
    // From here to the end of the function another window function among the partition or sort
    // expressions is an error.
    auto inWindow = windowPlace(WindowPlace::Nested);
    const WindowSpec& w = *call.over;
    std::string sql = " OVER (";
    for (std::size_t i = 0; i < w.partitionBy.size(); ++i)
        sql += (i ? ", " : "PARTITION BY ") + groupKeySql(gen(*w.partitionBy[i], scope));
    for (std::size_t i = 0; i < w.orderBy.size(); ++i) {
        const OrderItem& item = w.orderBy[i];
        GenValue v = gen(*item.expr, scope);
        // Only the first term brings the words ORDER BY, with a blank before them when a PARTITION
        // BY stands in front.
        sql += i ? ", " : w.partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
        // Texts equal without case and trailing blanks are peers, as a
        // running total by peers counts them.
        if (v.type.isText()) sql += blanksIgnoredSql(v.sql) + collateSql();
        else sql += v.sql;
        sql += directionSql(item.descending, v.nullable);
    }
    // A rowsEndBefore of 1 ends the frame one row before the current one, so a sum gives the total
    // before this row; 0 includes the current row. Without a ROWS frame nothing is written and
    // SQL's default applies, which takes rows of equal sort value together.
    if (w.rowsFrame)
        sql += " ROWS BETWEEN UNBOUNDED PRECEDING AND " +
               (w.rowsEndBefore > 0 ? std::to_string(w.rowsEndBefore) + " PRECEDING" : std::string("CURRENT ROW"));
    return sql + ")";
}

// Looks a call up in order: row_number with OVER, the built-in functions, then the registered
// ones. A built-in function therefore hides a registered one of the same name. Some built-ins have
// a generator of their own; the others are written as a plain call by genBuiltinCall.
GenValue SqliteGenerator::genFunction(const Expr& e, Scope& scope) {
    std::string name = e.text;
    if (name.rfind("dbo.", 0) == 0) name = name.substr(4);
    if (name == "row_number" && e.over) {
        checkWindowPlace(e);
        GenValue v;
        v.sql = "row_number()" + overSql(e, scope);
        v.type = TypeInfo::of(ColumnType::BigInt);
        v.nullable = false;
        return v;
    }
    if (const BuiltinFunction* f = findBuiltin(name)) {
        auto argc = static_cast<int>(e.args.size());
        if (argc < f->minArgs || argc > f->maxArgs)
            failAt(e, ErrorCode::Syntax,
                   "The " + name + " function requires " + std::to_string(f->minArgs) + " argument(s).", 174);
        if (auto generate = generationOf(*f)) return generate(*this, *f, e, scope);
        return genBuiltinCall(*f, e, scope);
    }
    // functions registered by the system
    auto fn = sqldb::ProcedureRegistry::instance().findFunction(name);
    if (fn || backendHasFunction(name)) {
        auto argc = e.args.size();
        // A negative arity stands for any number of arguments. A function known only to the
        // backend has no arity to check here.
        if (fn && fn->arity >= 0 && static_cast<std::size_t>(fn->arity) != argc)
            failAt(e, ErrorCode::Syntax,
                   "An insufficient number of arguments were supplied for the procedure or function " + name + ".",
                   313);
        // Done before the SQL is used, because SQLite refuses to prepare a statement that calls a
        // function it does not know. The pointer form of dynamic_cast gives null for another kind
        // of connection, which is then skipped.
        if (dynamic_cast<sqldb::Database*>(&ctx_.connection)) ctx_.sqlite().refreshRegisteredFunctions();
        // The type stays unknown, as nothing here tells what the function returns. Comparisons and
        // arithmetic around it then fall back on the other side's type or the runtime functions.
        GenValue v;
        v.sql = registeredFunctionSql(name) + "(";
        for (std::size_t i = 0; i < argc; ++i) {
            GenValue a = gen(*e.args[i], scope);
            v.aggregate = v.aggregate || a.aggregate;
            v.sql += (i ? ", " : "") + a.sql;
        }
        v.sql += ")";
        return v;
    }
    failAt(e, ErrorCode::Unsupported, "'" + e.text + "' is not a recognized built-in function name.", 195);
}

// Writes a call to the function behind a built-in, converting each argument as its table entry
// asks.
GenValue SqliteGenerator::genBuiltinCall(const BuiltinFunction& f, const Expr& e, Scope& scope) {
    GenValue v;
    std::vector<TypeInfo> types;
    v.sql = std::string(functionOf(f)) + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        GenValue a = gen(*e.args[i], scope);
        v.aggregate = v.aggregate || a.aggregate;
        char how = f.args.empty() ? 'A' : f.args[std::min(i, f.args.size() - 1)];
        v.sql += i ? ", " : "";
        v.sql += how == 'T'   ? asText(a)
                 : how == 'N' ? asNumber(a)
                 : how == 'I' ? asWholeNumberArgument(a)
                 : how == 'D' ? asDate(a)
                              : a.sql;
        // Where the function passes its first argument's text comparison on, the result needs no
        // collation of its own if that argument needed none.
        if (i == 0 && f.sqlite.keepsTextCompare) v.caseInsensitive = a.caseInsensitive;
        types.push_back(a.type);
    }
    v.sql += ")";
    // The result type is worked out from the arguments' types before conversion, so a function
    // that returns what it is given sees the original types.
    v.type = f.result(types);
    return v;
}

}  // namespace tsql
