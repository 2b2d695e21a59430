// INSERT, UPDATE, DELETE and the definition statements, written for SQLite.

#include <algorithm>

#include "Conversions.h"
#include "SqliteGenerator.h"
#include "StoredColumns.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;

namespace {
[[noreturn]] void failStmt(const Stmt& s, ErrorCode code, const std::string& message, int native = 0) {
    throw DbError(code, message, native, s.line, s.column);
}
}  // namespace

void SqliteGenerator::noteChange(const std::string& schema, const std::string& name) {
    plan_.changesTables.emplace_back(schema, name);
}

std::string SqliteGenerator::fittedText(const std::string& sql, const GenValue& v, const TypeInfo& column) {
    if (column.size <= 0 || column.isLong) return sql;
    const TypeInfo& from = v.type;
    auto size = static_cast<std::size_t>(column.size);
    if (v.literal && v.literal->literal == LiteralKind::String) {
        const std::string& text = v.literal->text;
        if (text.size() <= size || sqldb::declaredLength(text, column.unicode) <= size) return sql;
    } else if (v.declaredSize && from.isText() && from.size > 0 && !from.isLong &&
               (column.unicode || (!from.unicode && v.baseSchema != "temp")) && heldAsChecked(v)) {
        // A column or variable no longer than this column needs no check,
        // unless it may hold a character that this column's code page lacks.
        auto longest = static_cast<std::size_t>(from.size) * (from.unicode && !column.unicode ? 2 : 1);
        if (longest <= size) return sql;
    }
    return fitSql(sql, size, column.unicode);
}

bool SqliteGenerator::heldAsChecked(const GenValue& v) const {
    // Nothing is checked for a temporary table's column or one of no table.
    if (!storeTable_ || !storeColumn_ || storeTable_->schema == "temp") return true;
    // A variable is checked as it is bound.
    if (v.bound) return true;
    // A column of a table was checked against its own rule as it was written
    // there: it holds what this column takes unless this one refuses the tab
    // and line breaks that one keeps. A temporary table's and a view's
    // columns hold what they are given.
    if (v.baseTable.empty() || v.baseSchema == "temp") return false;
    const auto source = ctx_.catalog.table(v.baseSchema, v.baseTable);
    if (!source || source->isView) return false;
    return sqldb::storedColumn(storeTable_->name, storeColumn_->name, storeColumn_->type).lines ||
           !sqldb::storedColumn(v.baseTable, v.baseColumn, v.type).lines;
}

std::string SqliteGenerator::fitSql(const std::string& sql, std::size_t size, bool unicode) {
    std::string call = "tsql_fit(" + sql + ", " + std::to_string(size) + ", " + (unicode ? "1" : "0");
    // The column a refusal names, where the text goes into one of a table.
    if (storeTable_ && storeColumn_ && storeTable_->schema != "temp")
        call += ", " + std::to_string(storedColumnNumber(sqldb::storedColumn(
                           storeTable_->name, storeColumn_->name, TypeInfo::text(static_cast<int>(size), unicode))));
    return call + ")";
}

bool SqliteGenerator::heldByItsSource(const GenValue& v, const sqldb::StoredColumn& to) {
    // A value read as it stands from a column of a table was checked against
    // that column as it was written there (a temporary table's holds what it
    // is given): a column whose type holds every value of that type needs no
    // check of it again, as a text from a column no longer needs no fitting.
    if (!v.declaredSize || v.baseTable.empty() || v.baseSchema == "temp" || !to.codeTable.empty()) return false;
    const auto source = ctx_.catalog.table(v.baseSchema, v.baseTable);
    if (!source || source->isView) return false;
    if (to.type.isDateTime()) return v.type.isDateTime() && (!to.type.small || v.type.small);
    const sqldb::StoredColumn from = sqldb::storedColumn({}, {}, v.type);
    // A target keeping fewer decimals than its type (money, prices) checks every value.
    return to.numbers && to.scale == 0 && from.numbers && from.low >= to.low && from.high <= to.high;
}

GenValue SqliteGenerator::checkedAsStored(const GenValue& v, const CatalogColumn& column) {
    const TypeInfo& to = column.type;
    if (v.isNull || v.literal || v.bound || inDefinition_ || !storeTable_ || storeTable_->schema == "temp") return v;
    const sqldb::StoredColumn stored = sqldb::storedColumn(storeTable_->name, column.name, column.type);
    // A code SQL computes (a sum, a column of another table) is looked up
    // in its table row by row, as it is stored.
    if (!stored.codeTable.empty() && !stored.reference)
        if (std::string sql = storeCodeSql(v.sql, stored, storeTable_->schema); !sql.empty()) {
            GenValue checked = v;
            checked.sql = std::move(sql);
            return checked;
        }
    // Texts are held to their column by tsql_fit, which names it.
    if (!(to.isNumeric() || to.isDateTime())) return v;
    if (heldByItsSource(v, stored)) return v;
    GenValue checked = v;
    checked.sql = storeCheckSql(v.sql, storeTable_->name, column);
    return checked;
}

std::string SqliteGenerator::storeCodeSql(const std::string& sql, const sqldb::StoredColumn& column,
                                          const std::string& schema) {
    const std::string lookup = codeLookupSql(column, schema);
    if (lookup.empty()) return {};
    return "tsql_code(" + sql + ", " + std::to_string(storedColumnNumber(column)) + ", " + stringLiteral(lookup) + ")";
}

std::string SqliteGenerator::storeCheckSql(const std::string& sql, const std::string& table,
                                           const CatalogColumn& column) const {
    return "tsql_check(" + sql + ", " +
           std::to_string(storedColumnNumber(sqldb::storedColumn(table, column.name, column.type))) + ")";
}

std::string SqliteGenerator::convertForStore(const GenValue& v, const CatalogColumn& column, bool fit) {
    const TypeInfo& to = column.type;
    const TypeInfo& from = v.type;
    if (v.isNull || !to.isKnown()) return v.sql;
    switch (to.type) {
        case ColumnType::DateTime: return asDate(v, to.small);
        case ColumnType::Decimal:
        case ColumnType::Money: {
            int scale = to.type == ColumnType::Money ? 4 : to.scale;
            if (from.isInteger()) return v.sql;
            if ((from.type == ColumnType::Decimal || from.type == ColumnType::Money) && from.scale <= scale)
                return v.sql;
            if (v.literal && v.literal->literal != LiteralKind::String) {
                return sqldb::formatReal(roundDecimal(std::strtod(v.literal->text.c_str(), nullptr), scale));
            }
            if (auto bound = boundCastSql(v, to); !bound.empty()) return bound;
            return castSql(v, to, -1);
        }
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt:
            if (from.isInteger() && from.type != ColumnType::Bit) return v.sql;
            if (v.literal && v.literal->literal == LiteralKind::String) {
                auto n = parseNumber(v.literal->text);
                if (n && n->integral) return std::to_string(n->integer);
                if (sqldb::trimBlanks(v.literal->text).empty()) return "0";
            }
            if (auto bound = boundCastSql(v, to); !bound.empty()) return bound;
            return castSql(v, to, -1);
        case ColumnType::Bit:
            if (v.literal && v.literal->literal == LiteralKind::Integer) return v.literal->text == "0" ? "0" : "1";
            if (auto bound = boundCastSql(v, to); !bound.empty()) return bound;
            return castSql(v, to, -1);
        case ColumnType::Float:
        case ColumnType::Real:
            if (from.isNumeric()) return v.sql;
            if (v.literal && v.literal->literal == LiteralKind::String) {
                if (auto n = parseNumber(v.literal->text)) return sqldb::formatReal(n->real);
            }
            if (auto bound = boundCastSql(v, to); !bound.empty()) return bound;
            return castSql(v, to, -1);
        case ColumnType::Text: {
            storeColumn_ = &column;
            std::string sql = from.isText() || !from.isKnown() ? v.sql
                              : v.literal && from.isInteger()  ? stringLiteral(v.literal->text)
                                                               : castSql(v, TypeInfo::text(0, to.unicode), -1);
            return fit ? fittedText(sql, v, to) : sql;
        }
        default: return v.sql;
    }
}

void SqliteGenerator::checkStored(const GenValue& v, const CatalogTable& table, const CatalogColumn& column) {
    if (inDefinition_ || table.schema == "temp") return;
    sqldb::StoredColumn stored = sqldb::storedColumn(table.name, column.name, column.type);
    if (!sqldb::checksValues(stored)) return;
    StoredCheck check;
    // A reference is looked up by the statement itself (referenceCheckedSql).
    if (!stored.reference) check.codeSql = codeLookupSql(stored, table.schema);
    if (v.literal && v.literal->literal != LiteralKind::Binary) {
        Value value = v.literal->literal == LiteralKind::String ? Value(v.literal->text)
                      : v.type.isInteger()
                          ? Value(static_cast<std::int64_t>(std::strtoll(v.literal->text.c_str(), nullptr, 10)))
                          : Value(std::strtod(v.literal->text.c_str(), nullptr));
        sqldb::checkStoredValue(value, stored);
        // Whether the code is held is asked at each run: the codes may change.
        if (check.codeSql.empty()) return;
        check.written = std::move(value);
    } else {
        if (!v.bound || !v.slot) return;
        // The value as given (before it is bound as the date or number it converts to).
        check.slot = *v.slot;
        check.slot.asDate = false;
        check.slot.castTo = TypeInfo();
    }
    check.column = std::move(stored);
    step_->checks.push_back(std::move(check));
}

std::string SqliteGenerator::codeLookupSql(const sqldb::StoredColumn& stored, const std::string& schema,
                                           const std::string& code) {
    if (stored.codeTable.empty()) return {};
    std::string sql = codeTableLookupSql(stored, stored.codeTable, schema, code);
    // A catalogue without the table of codes has no codes to hold a value to.
    if (sql.empty() || stored.alsoTable.empty()) return sql;
    const std::string also = codeTableLookupSql(stored, stored.alsoTable, schema, code);
    if (also.empty()) return sql;
    // A record held for the write is found in either table on its own: no
    // union holds the rows it reads.
    if (!sql.ends_with(" LIMIT 1") || !also.ends_with(" LIMIT 1"))
        return "SELECT 1 WHERE EXISTS (" + sql + ") OR EXISTS (" + also + ")";
    return sql.substr(0, sql.size() - 8) + " UNION ALL " + also;
}

std::string SqliteGenerator::codeTableLookupSql(const sqldb::StoredColumn& stored, const std::string& table,
                                                const std::string& schema, const std::string& code) {
    const auto codes = ctx_.catalog.table(schema, table);
    if (!codes) return {};
    const int at = codes->findColumn(stored.codeColumn);
    if (at < 0) return {};
    const CatalogColumn& key = codes->columns[static_cast<std::size_t>(at)];
    plan_.dependencies.push_back({Catalog::key(schema, codes->name), ctx_.catalog.version(schema, codes->name)});
    const std::string value = code.empty() ? paramMarker(1, key.type) : code;
    std::string condition = quote(key.name) + " = " + value;
    if (key.type.isText())
        condition = blanksIgnoredSql(quote(key.name)) + collateSql() + " = " + blanksIgnoredSql(value);
    else if (stored.type.isText()) condition = keyAsTextSql(quote(key.name), value);
    // A record that may be chosen: each condition's column holds its value
    // (a column without one counts as holding it).
    for (const auto& [column, held] : stored.usable) {
        if (codes->findColumn(column) < 0) return {};
        condition += " AND coalesce(" + quote(column) + ", " + held + ") = " + held;
    }
    return "SELECT 1 FROM " + tableSql(schema, codes->name) + " WHERE " + condition + " LIMIT 1" +
           heldForTheWriteSql(*codes);
}

std::string SqliteGenerator::keyAsTextSql(const std::string& key, const std::string& text) const {
    // SQLite compares a column of numbers with a text as the number it reads as.
    return key + " = " + text;
}

bool SqliteGenerator::carriedFromTheSameKind(const GenValue* source, const sqldb::StoredColumn& to) const {
    // A record carried, not chosen (no condition of use), read as it stands
    // from a table's column that refers to the same records (the invoice's
    // copy of its bill's items): checked on its way into that column. What
    // comes from a temporary table or a view holds what it was given.
    if (!source || !to.usable.empty() || source->baseTable.empty() || source->baseSchema == "temp") return false;
    const auto table = ctx_.catalog.table(source->baseSchema, source->baseTable);
    if (!table || table->isView) return false;
    const sqldb::StoredColumn from = sqldb::storedColumn(source->baseTable, source->baseColumn, source->type);
    return from.reference && from.usable.empty() && sqldb::equalsIgnoreCase(from.codeTable, to.codeTable) &&
           sqldb::equalsIgnoreCase(from.codeColumn, to.codeColumn) && from.alsoTable == to.alsoTable;
}

std::string SqliteGenerator::referenceCheckedSql(const std::string& sql, const CatalogColumn& column,
                                                 const std::string& held, const std::string& self,
                                                 const GenValue* source) {
    if (inDefinition_ || !storeTable_ || storeTable_->schema == "temp" || sql == "NULL") return sql;
    const sqldb::StoredColumn stored = sqldb::storedColumn(storeTable_->name, column.name, column.type);
    if (stored.unique) return uniqueCheckedSql(sql, stored, column, held, self);
    if (!stored.reference || carriedFromTheSameKind(source, stored)) return sql;
    return referenceLookedUpSql(sql, stored, column, held);
}

std::string SqliteGenerator::referenceLookedUpSql(const std::string& sql, const sqldb::StoredColumn& stored,
                                                  const CatalogColumn&, const std::string& held) {
    // One call with the value once: SQLite would copy a value named more than
    // once into each place (a check's call and all). The call keeps the
    // records it found for the rest of the statement's run.
    const std::string lookup = codeLookupSql(stored, storeTable_->schema);
    // A catalogue without the table of the records has none to hold a value to.
    if (lookup.empty()) return sql;
    return "tsql_ref(" + sql + ", " + std::to_string(storedColumnNumber(stored)) + ", " + stringLiteral(lookup) +
           (held.empty() ? std::string() : ", " + held) + ")";
}

std::string SqliteGenerator::referenceCaseSql(const std::string& sql, const sqldb::StoredColumn& stored,
                                              const CatalogColumn& column, const std::string& held) {
    const std::string v = "\"__ref\".\"v\"";
    const std::string lookup = codeLookupSql(stored, storeTable_->schema, v);
    // A catalogue without the table of the records has none to hold a value to.
    if (lookup.empty()) return sql;
    // What names no record passes: null, 0, a blank text, the column's none.
    std::string none = v + " IS NULL";
    if (column.type.isText()) {
        none += " OR " + textCompareSql(v, "=", "''");
        if (!stored.none.empty()) none += " OR " + textCompareSql(v, "=", stringLiteral(stored.none));
    } else {
        none += " OR " + v + " = 0";
        if (!stored.none.empty()) none += " OR " + v + " = " + stored.none;
    }
    // A value the row holds already is no new choice: an UPDATE writing a
    // reference it does not change is not refused for it.
    if (!held.empty()) none += " OR " + (column.type.isText() ? textCompareSql(v, "=", held) : v + " = " + held);
    return "(SELECT CASE WHEN " + none + " OR EXISTS (" + lookup + ") THEN " + v + " ELSE " +
           referenceRefusedSql(v, stored) + " END FROM (SELECT " + sql + " AS \"v\") AS \"__ref\")";
}

std::string SqliteGenerator::uniqueCheckedSql(const std::string& sql, const sqldb::StoredColumn& stored,
                                              const CatalogColumn& column, const std::string& held,
                                              const std::string& self) {
    const std::string v = "\"__ref\".\"v\"";
    std::string passes = v + " IS NULL";
    if (column.type.isText()) passes += " OR " + textCompareSql(v, "=", "''");
    // A value the row holds already is no new one (an UPDATE of other columns).
    if (!held.empty()) passes += " OR " + (column.type.isText() ? textCompareSql(v, "=", held) : v + " = " + held);
    const std::string other = "\"__other\"";
    std::string sameValue = column.type.isText() ? textCompareSql(other + "." + quote(column.name), "=", v)
                                                 : other + "." + quote(column.name) + " = " + v;
    // Another row: not the one an UPDATE writes.
    if (!self.empty()) sameValue += " AND " + other + "." + rowidSql() + " <> " + self;
    return "(SELECT CASE WHEN " + passes + " OR NOT EXISTS (SELECT 1 FROM " +
           tableSql(storeTable_->schema, storeTable_->name) + " AS " + other + " WHERE " + sameValue + ") THEN " + v +
           " ELSE " + referenceRefusedSql(v, stored) + " END FROM (SELECT " + sql + " AS \"v\") AS \"__ref\")";
}

std::string SqliteGenerator::referenceRefusedSql(const std::string& value, const sqldb::StoredColumn& column) {
    // (tsql_ref refuses on its own; this serves the unique columns.)
    return "tsql_refused(" + value + ", " + std::to_string(storedColumnNumber(column)) + ")";
}

// ---- INSERT ----------------------------------------------------------------

void SqliteGenerator::planInsert(const InsertStmt& s) {
    auto t = resolveTable(s.target, s.line, s.column);
    if (!t.table || t.table->isView)
        failStmt(s, ErrorCode::Unsupported, "The target '" + joinName(s.target) + "' of the INSERT cannot be changed.");
    const CatalogTable& table = *t.table;
    storeTable_ = &table;
    std::vector<const CatalogColumn*> columns;
    if (!s.columns.empty()) {
        for (const auto& name : s.columns) {
            int i = table.findColumn(name);
            if (i < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + name + "'.", 207);
            columns.push_back(&table.columns[static_cast<std::size_t>(i)]);
        }
    } else {
        for (const auto& c : table.columns)
            if (!c.identity) columns.push_back(&c);
    }
    plan_.setsIdentity = table.hasIdentity;
    plan_.countsRows = true;
    IdentityInsert identity;
    for (const auto& c : table.columns)
        if (c.identity) identity.column = c.name;
    for (const auto* c : columns) identity.given = identity.given || c->identity;
    identity.fromQuery = s.query != nullptr;
    auto finish = [&](PlanStep& step) {
        if (table.hasIdentity) identityInsertStep(step, t.sqlRef, identity);
    };
    std::string head = "INSERT INTO " + t.sqlRef;
    if (s.defaultValues) {
        PlanStep& step = beginStep();
        step.sql = head + " DEFAULT VALUES";
        finish(step);
        return;
    }
    head += " (";
    for (std::size_t i = 0; i < columns.size(); ++i) head += (i ? ", " : "") + quote(columns[i]->name);
    head += ")";
    if (s.exec) {
        // The rows come from a procedure; the interpreter binds them one by one.
        PlanStep& step = beginStep();
        step.sql = head + " VALUES (";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            step.sql += (i ? ", " : "") + referenceCheckedSql(paramMarker(i + 1, columns[i]->type), *columns[i]);
            plan_.valueTypes.push_back(columns[i]->type);
        }
        step.sql += ")";
        finish(step);
        return;
    }
    PlanStep& step = beginStep();
    if (!s.rows.empty()) {
        std::string values;
        for (const auto& row : s.rows) {
            if (row.size() != columns.size())
                failStmt(
                    s, ErrorCode::Syntax,
                    row.size() < columns.size()
                        ? "There are more columns in the INSERT statement than values specified in the VALUES clause."
                        : "There are fewer columns in the INSERT statement than values specified in the VALUES clause.",
                    109);
            Scope scope;
            values += values.empty() ? "(" : ", (";
            for (std::size_t i = 0; i < row.size(); ++i) {
                GenValue v = gen(*row[i], scope);
                values +=
                    (i ? ", " : "") +
                    referenceCheckedSql(convertForStore(checkedAsStored(v, *columns[i]), *columns[i]), *columns[i]);
                checkStored(v, table, *columns[i]);
            }
            values += ")";
        }
        step.sql = head + " VALUES " + values;
        finish(step);
        return;
    }
    auto out = genQuery(*s.query, nullptr);
    if (out.values.size() != columns.size())
        failStmt(s, ErrorCode::Syntax,
                 "The select list for the INSERT statement contains " +
                     std::string(out.values.size() > columns.size() ? "more" : "fewer") +
                     " items than the insert list.",
                 121);
    bool needsConversion = false;
    std::vector<std::string> converted;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A literal or a value bound at run time is checked as in VALUES;
        // what the query computes, as it is stored.
        const GenValue& item = out.values[i];
        checkStored(item, table, *columns[i]);
        GenValue ref = item;
        ref.sql = "\"__src\".\"c" + std::to_string(i + 1) + "\"";
        ref.bound = false;
        ref.slot.reset();
        std::string c =
            referenceCheckedSql(convertForStore(item.bound ? ref : checkedAsStored(ref, *columns[i]), *columns[i]),
                                *columns[i], {}, {}, &item);
        if (c != ref.sql) needsConversion = true;
        converted.push_back(c);
    }
    if (!needsConversion) {
        step.sql = head + " " + out.sql;
        finish(step);
        return;
    }
    step.params.clear();
    auto forced = genQuery(*s.query, nullptr, true);
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < converted.size(); ++i) select += (i ? ", " : "") + converted[i];
    step.sql = head + " " + select + " FROM (" + forced.sql + ") AS \"__src\"";
    finish(step);
}

// ---- UPDATE ----------------------------------------------------------------

namespace {
// The FROM's source an UPDATE or DELETE changes: the one its target names,
// else the one table the FROM gives under an alias (named twice, which of
// them is meant is not known).
template <typename Statement>
const Source* findTargetSource(const Scope& scope, const Statement& s) {
    const std::string& last = s.target.back();
    for (const auto& src : scope.sources)
        if (sqldb::equalsIgnoreCase(src.refName, last)) return &src;
    const Source* found = nullptr;
    for (const auto& src : scope.sources) {
        if (src.derived || !sqldb::equalsIgnoreCase(src.tableName, last)) continue;
        if (found) throw DbError(ErrorCode::Syntax, "The table '" + last + "' is ambiguous.", 8154, s.line, s.column);
        found = &src;
    }
    return found;
}

// The FROM's table reference of that source: by the name it is known by,
// or (byTableName) a table under an alias by the table's own name.
const TableRef* findTargetRef(const TableRef& r, const std::string& target, bool byTableName) {
    if (r.kind == TableRef::Kind::Join) {
        if (auto* f = findTargetRef(*r.left, target, byTableName)) return f;
        return findTargetRef(*r.right, target, byTableName);
    }
    if (byTableName)
        return r.kind == TableRef::Kind::Named && !r.alias.empty() && sqldb::equalsIgnoreCase(r.name.back(), target)
                   ? &r
                   : nullptr;
    if (r.kind == TableRef::Kind::Derived) return sqldb::equalsIgnoreCase(r.alias, target) ? &r : nullptr;
    if (r.kind != TableRef::Kind::Named) return nullptr;
    if (r.alias.empty() ? sqldb::equalsIgnoreCase(r.name.back(), target) : sqldb::equalsIgnoreCase(r.alias, target))
        return &r;
    return nullptr;
}
}  // namespace

void SqliteGenerator::planUpdate(const UpdateStmt& s) {
    PlanStep& step = beginStep();
    for (bool byTableName : {false, true})
        for (const auto& r : s.from)
            if (!rowidSource_) rowidSource_ = findTargetRef(*r, s.target.back(), byTableName);
    plan_.countsRows = true;
    Scope scope;
    std::string from;
    const Source* inFrom = nullptr;
    if (!s.from.empty()) {
        from = genFrom(s.from, scope);
        inFrom = findTargetSource(scope, s);
    }
    ResolvedTable target;
    std::string targetName = "__target";
    if (inFrom && inFrom->derived) {
        // Changes go to the one table under the derived table.
        const TableRef* ref = rowidSource_;
        target = resolveTable(ref->query->cores[0].from[0]->name, s.line, s.column);
        if (!target.table || target.table->isView)
            failStmt(s, ErrorCode::Unsupported,
                     "The target '" + joinName(s.target) + "' of the UPDATE cannot be changed.");
    } else if (inFrom) {
        target.schema = inFrom->schema;
        target.table = inFrom->table;
        target.sqlRef = tableSql(target.schema, target.table->name);
    } else {
        target = resolveTable(s.target, s.line, s.column);
        if (!target.table || target.table->isView)
            failStmt(s, ErrorCode::Unsupported,
                     "The target '" + joinName(s.target) + "' of the UPDATE cannot be changed.");
        Source src = sourceFor(target, "");
        src.refName = s.target.back();
        src.sqlName = targetName;
        scope.sources.insert(scope.sources.begin(), std::move(src));
        inFrom = nullptr;
    }
    const CatalogTable& table = *target.table;
    storeTable_ = &table;
    std::string sets;
    for (const auto& a : s.sets) {
        std::string colName = a.column.back();
        if (inFrom && inFrom->derived) {
            // A column of the derived table names a column of its table.
            std::string base;
            for (const auto& c : inFrom->columns)
                if (sqldb::equalsIgnoreCase(c.name, colName) && sqldb::equalsIgnoreCase(c.value.baseTable, table.name))
                    base = c.value.baseColumn;
            if (base.empty())
                failStmt(
                    s, ErrorCode::Unsupported,
                    "The column '" + colName + "' of the derived table '" + inFrom->refName + "' cannot be updated.",
                    4406);
            colName = base;
        }
        int i = table.findColumn(colName);
        if (i < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + colName + "'.", 207);
        const CatalogColumn& col = table.columns[static_cast<std::size_t>(i)];
        if (col.identity) failStmt(s, ErrorCode::Constraint, "Cannot update identity column '" + col.name + "'.", 8102);
        GenValue v = gen(*a.value, scope);
        if (!sets.empty()) sets += ", ";
        sets += quote(col.name) + " = " +
                referenceCheckedSql(convertForStore(checkedAsStored(v, col), col), col,
                                    quote(targetName) + "." + quote(col.name), quote(targetName) + "." + rowidSql());
        checkStored(v, table, col);
    }
    std::string where = s.where ? gen(*s.where, scope).sql : std::string();
    std::string sql = "UPDATE " + target.sqlRef + " AS " + quote(targetName) + " SET " + sets;
    if (inFrom) {
        sql += " FROM " + from + " WHERE " + quote(inFrom->sqlName) + ".\"__rowid\" = " + quote(targetName) + "." +
               rowidSql();
        if (!where.empty()) sql += " AND " + where;
    } else {
        if (!from.empty()) sql += " FROM " + from;
        if (!where.empty()) sql += " WHERE " + where;
    }
    step.sql = sql;
}

// ---- MERGE -----------------------------------------------------------------

namespace {

// The conditions of an ON clause joined by AND, each one.
void mergeConditions(const Expr& e, std::vector<const Expr*>& out) {
    if (e.kind == ExprKind::And) {
        for (const auto& a : e.args)
            if (a) mergeConditions(*a, out);
        return;
    }
    out.push_back(&e);
}

// The target's column that an expression names, qualified by the target's name.
const CatalogColumn* mergeTargetColumn(const Expr& e, const CatalogTable& table, const std::string& targetName) {
    if (e.kind != ExprKind::Column || e.names.size() < 2 ||
        !sqldb::equalsIgnoreCase(e.names[e.names.size() - 2], targetName))
        return nullptr;
    int i = table.findColumn(e.names.back());
    return i < 0 ? nullptr : &table.columns[static_cast<std::size_t>(i)];
}

// Whether an expression reads a column of the target: one named by the
// target's name, or by its own name where no source has such a column
// (mergeNamesColumn: that column).
bool mergeReads(const Expr& e, const CatalogTable& table, const std::string& targetName, const std::string* column) {
    if (e.kind == ExprKind::Column) {
        const bool qualified = e.names.size() >= 2;
        if (qualified && !sqldb::equalsIgnoreCase(e.names[e.names.size() - 2], targetName)) return false;
        if (table.findColumn(e.names.back()) < 0) return false;
        return !column || sqldb::equalsIgnoreCase(e.names.back(), *column);
    }
    for (const auto& a : e.args)
        if (a && mergeReads(*a, table, targetName, column)) return true;
    return false;
}

bool mergeNamesTarget(const Expr& e, const CatalogTable& table, const std::string& targetName) {
    return mergeReads(e, table, targetName, nullptr);
}

bool mergeNamesColumn(const Expr& e, const std::string& column, const CatalogTable& table,
                      const std::string& targetName) {
    return mergeReads(e, table, targetName, &column);
}

}  // namespace

void SqliteGenerator::planMerge(const MergeStmt& s) {
    // The form that sets a row by its key: the ON clause matches the
    // target's whole primary key to the source, WHEN NOT MATCHED inserts the
    // row with that key and WHEN MATCHED updates it. Both backends write it
    // as an INSERT that updates the row its key is found in: each source row
    // looks its key up once, then is inserted or updates the row found.
    auto unsupported = [&](const std::string& what) {
        failStmt(s, ErrorCode::Unsupported, "The construct 'MERGE " + what + "' is not supported.");
    };
    auto t = resolveTable(s.target, s.line, s.column);
    if (!t.table || t.table->isView)
        failStmt(s, ErrorCode::Unsupported, "The target '" + joinName(s.target) + "' of the MERGE cannot be changed.");
    const CatalogTable& table = *t.table;
    if (table.hasIdentity) unsupported("into a table with an identity column");
    storeTable_ = &table;
    plan_.countsRows = true;
    const std::string targetName = s.targetAlias.empty() ? s.target.back() : s.targetAlias;

    // Whether the ON clause is each key column of the target equal to a value of the source.
    std::vector<const Expr*> conditions;
    mergeConditions(*s.on, conditions);
    std::vector<std::pair<const CatalogColumn*, const Expr*>> key;
    bool keyed = true;
    for (const Expr* c : conditions) {
        const CatalogColumn* column = nullptr;
        const Expr* value = nullptr;
        if (c->kind == ExprKind::Compare && c->text == "=" && c->args.size() == 2) {
            column = mergeTargetColumn(*c->args[0], table, targetName);
            value = c->args[1].get();
            if (!column) {
                column = mergeTargetColumn(*c->args[1], table, targetName);
                value = c->args[0].get();
            }
        }
        if (!column || !column->primaryKey ||
            std::any_of(key.begin(), key.end(), [&](const auto& k) { return k.first == column; }) ||
            mergeNamesTarget(*value, table, targetName))
            keyed = false;
        else key.emplace_back(column, value);
    }
    std::size_t keyColumns = 0;
    for (const auto& c : table.columns) keyColumns += c.primaryKey ? 1 : 0;
    for (const auto& a : s.sets)
        if (mergeNamesColumn(*s.on, a.column.back(), table, targetName))
            unsupported("that updates a column its ON clause reads");
    // Another ON clause, or a target without the primary key it matches (one
    // of an earlier version): the rows matched are updated, then the source's
    // others inserted, in two statements.
    if (!keyed || keyColumns != key.size()) return planMergeInTwo(s, t, targetName);

    // A target row matched by two source rows is refused, as the server
    // refuses it (a second insert of its key would be refused too): asked
    // before anything is written, unless the source is a table whose own
    // primary key is what the ON clause matches.
    if (!sourceKeyedAsMatched(s, key)) {
        PlanStep& once = beginStep();
        Scope source;
        const std::string from = genFrom(s.source, source);
        std::string groups;
        for (const auto& [column, value] : key) groups += (groups.empty() ? "" : ", ") + gen(*value, source).sql;
        once.sql =
            "SELECT " + errorValueSql(8672, "1") + " FROM " + from + " GROUP BY " + groups + " HAVING count(*) > 1";
    }

    PlanStep& step = beginStep();
    Scope source;
    const std::string from = genFrom(s.source, source);
    // WHEN NOT MATCHED: the row inserted, each value checked for its column;
    // the key inserted is the one the ON clause matched.
    std::vector<const CatalogColumn*> columns;
    std::string values;
    for (std::size_t i = 0; i < s.insertColumns.size(); ++i) {
        int at = table.findColumn(s.insertColumns[i]);
        if (at < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + s.insertColumns[i] + "'.", 207);
        const CatalogColumn& column = table.columns[static_cast<std::size_t>(at)];
        columns.push_back(&column);
        GenValue v = gen(*s.insertValues[i], source);
        std::string stored = convertForStore(checkedAsStored(v, column), column);
        if (column.primaryKey) {
            auto k = std::find_if(key.begin(), key.end(), [&](const auto& e) { return e.first == &column; });
            if (k == key.end() || gen(*k->second, source).sql != v.sql)
                unsupported("that inserts another key than its ON clause matched");
            // A key the target holds already is the row updated, no other
            // row's: only whether it names a record is asked.
            if (!sqldb::storedColumn(table.name, column.name, column.type).unique)
                stored = referenceCheckedSql(stored, column, {}, {}, &v);
        } else {
            stored = referenceCheckedSql(stored, column, {}, {}, &v);
        }
        checkStored(v, table, column);
        values += (values.empty() ? "" : ", ") + stored;
    }
    for (const auto& [column, value] : key)
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            unsupported("that does not insert the key its ON clause matched");

    // WHEN MATCHED: the row the key was found in. The source's values are the
    // row the insert offered (both backends' "excluded" row), read under the
    // source's name where the insert gave a source column to the target's
    // column of the same name; such a value, set into that very column, is
    // the one the insert worked out and checked for it.
    Scope matched;
    Source held = sourceFor(t, targetName);
    held.sqlName = "__target";
    matched.sources.push_back(std::move(held));
    Source offered;
    if (source.sources.size() == 1) offered.refName = source.sources.front().refName;
    offered.sqlName = "excluded";
    offered.derived = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Expr& e = *s.insertValues[i];
        if (e.kind != ExprKind::Column || !sqldb::equalsIgnoreCase(e.names.back(), columns[i]->name)) continue;
        SourceColumn c;
        c.name = columns[i]->name;
        c.value.type = columns[i]->type;
        c.value.caseInsensitive = columns[i]->caseInsensitive;
        offered.columns.push_back(std::move(c));
    }
    const std::size_t offeredAt = matched.sources.size();
    matched.sources.push_back(std::move(offered));
    std::string sets;
    for (const auto& a : s.sets) {
        int at = table.findColumn(a.column.back());
        if (at < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + a.column.back() + "'.", 207);
        const CatalogColumn& column = table.columns[static_cast<std::size_t>(at)];
        GenValue v;
        try {
            v = gen(*a.value, matched);
        } catch (const DbError& e) {
            if (e.code() != ErrorCode::NoSuchColumn) throw;
            unsupported("whose update reads the source but through the columns it inserts under their names");
        }
        const std::string offeredAsIs = quote(matched.sources[offeredAt].sqlName) + "." + quote(column.name);
        sets += (sets.empty() ? "" : ", ") + quote(column.name) + " = ";
        if (v.sql == offeredAsIs) {
            sets += v.sql;
            continue;
        }
        sets += referenceCheckedSql(convertForStore(checkedAsStored(v, column), column), column,
                                    "\"__target\"." + quote(column.name), std::string("\"__target\".") + rowidSql());
        checkStored(v, table, column);
    }
    std::string head = "INSERT INTO " + t.sqlRef + " AS \"__target\" (";
    for (std::size_t i = 0; i < columns.size(); ++i) head += (i ? ", " : "") + quote(columns[i]->name);
    // The key as its unique index holds it (on a server a text's without its trailing blanks).
    std::string conflict;
    for (const auto& [column, value] : key)
        conflict += (conflict.empty() ? "" : ", ") + indexKeySql(column->name, column->type);
    step.sql = head + ") SELECT " + values + " FROM " + from + " WHERE true ON CONFLICT (" + conflict +
               ") DO UPDATE SET " + sets;
}

void SqliteGenerator::planMergeInTwo(const MergeStmt& s, const ResolvedTable& t, const std::string& targetName) {
    const CatalogTable& table = *t.table;
    plan_.sumsRows = true;
    // The target as the ON clause names it, beside the source.
    auto bothScope = [&](Scope& scope) {
        std::string from = genFrom(s.source, scope);
        Source target = sourceFor(t, targetName);
        target.sqlName = "__target";
        scope.sources.insert(scope.sources.begin(), std::move(target));
        return from;
    };
    // A target row matched by two source rows is refused, before anything is written.
    {
        PlanStep& once = beginStep();
        Scope scope;
        const std::string from = bothScope(scope);
        once.sql = "SELECT " + errorValueSql(8672, "1") + " FROM " + t.sqlRef + " AS \"__target\" JOIN " + from +
                   " ON " + gen(*s.on, scope).sql + " GROUP BY \"__target\"." + rowidSql() + " HAVING count(*) > 1";
    }
    // WHEN MATCHED: the rows the source matches, updated.
    {
        PlanStep& step = beginStep();
        Scope scope;
        const std::string from = bothScope(scope);
        std::string sets;
        for (const auto& a : s.sets) {
            int at = table.findColumn(a.column.back());
            if (at < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + a.column.back() + "'.", 207);
            const CatalogColumn& column = table.columns[static_cast<std::size_t>(at)];
            GenValue v = gen(*a.value, scope);
            sets +=
                (sets.empty() ? "" : ", ") + quote(column.name) + " = " +
                referenceCheckedSql(convertForStore(checkedAsStored(v, column), column), column,
                                    "\"__target\"." + quote(column.name), std::string("\"__target\".") + rowidSql());
            checkStored(v, table, column);
        }
        step.sql =
            "UPDATE " + t.sqlRef + " AS \"__target\" SET " + sets + " FROM " + from + " WHERE " + gen(*s.on, scope).sql;
    }
    // WHEN NOT MATCHED: the source's other rows, inserted.
    PlanStep& step = beginStep();
    Scope source;
    const std::string from = genFrom(s.source, source);
    Scope matching;
    matching.parent = &source;
    Source target = sourceFor(t, targetName);
    target.sqlName = "__target";
    matching.sources.push_back(std::move(target));
    std::string columns, values;
    for (std::size_t i = 0; i < s.insertColumns.size(); ++i) {
        int at = table.findColumn(s.insertColumns[i]);
        if (at < 0) failStmt(s, ErrorCode::NoSuchColumn, "Invalid column name '" + s.insertColumns[i] + "'.", 207);
        const CatalogColumn& column = table.columns[static_cast<std::size_t>(at)];
        GenValue v = gen(*s.insertValues[i], source);
        columns += (columns.empty() ? "" : ", ") + quote(column.name);
        values += (values.empty() ? "" : ", ") +
                  referenceCheckedSql(convertForStore(checkedAsStored(v, column), column), column, {}, {}, &v);
        checkStored(v, table, column);
    }
    step.sql = "INSERT INTO " + t.sqlRef + " (" + columns + ") SELECT " + values + " FROM " + from +
               " WHERE NOT EXISTS (SELECT 1 FROM " + t.sqlRef + " AS \"__target\" WHERE " + gen(*s.on, matching).sql +
               ")";
}

bool SqliteGenerator::sourceKeyedAsMatched(const MergeStmt& s,
                                           const std::vector<std::pair<const CatalogColumn*, const Expr*>>& key) {
    if (s.source.size() != 1 || s.source.front()->kind != TableRef::Kind::Named) return false;
    const TableRef& ref = *s.source.front();
    auto source = resolveTable(ref.name, ref.line, ref.column);
    if (!source.table || source.table->isView) return false;
    const std::string name = ref.alias.empty() ? ref.name.back() : ref.alias;
    std::size_t own = 0, matchedOwn = 0;
    for (const auto& c : source.table->columns) {
        if (!c.primaryKey) continue;
        ++own;
        matchedOwn += std::count_if(key.begin(), key.end(), [&](const auto& k) {
            const Expr& e = *k.second;
            return e.kind == ExprKind::Column && sqldb::equalsIgnoreCase(e.names.back(), c.name) &&
                   (e.names.size() == 1 || sqldb::equalsIgnoreCase(e.names[e.names.size() - 2], name));
        });
    }
    return own > 0 && own == matchedOwn;
}

// ---- DELETE ----------------------------------------------------------------

void SqliteGenerator::planDelete(const DeleteStmt& s) {
    PlanStep& step = beginStep();
    plan_.countsRows = true;
    Scope scope;
    if (!s.from.empty()) {
        std::string from = genFrom(s.from, scope);
        const Source* inFrom = findTargetSource(scope, s);
        if (inFrom) {
            if (inFrom->derived || !inFrom->table || inFrom->table->isView)
                failStmt(s, ErrorCode::Unsupported, "The construct 'DELETE from a derived table' is not supported.");
            std::string ref = tableSql(inFrom->schema, inFrom->table->name);
            std::string sql = "DELETE FROM " + ref + " WHERE " + rowidSql() + " IN (SELECT " + quote(inFrom->sqlName) +
                              "." + rowidSql() + " FROM " + from;
            if (s.where) sql += " WHERE " + gen(*s.where, scope).sql;
            step.sql = sql + ")";
            return;
        }
        // DELETE t FROM other ... WHERE t.x = other.x: the target is outside the FROM list.
        auto target = resolveTable(s.target, s.line, s.column);
        if (!target.table || target.table->isView)
            failStmt(s, ErrorCode::Unsupported,
                     "The target '" + joinName(s.target) + "' of the DELETE cannot be changed.");
        Scope outer;
        Source src = sourceFor(target, "");
        src.refName = s.target.back();
        src.sqlName = "__target";
        outer.sources.push_back(std::move(src));
        Scope inner;
        inner.parent = &outer;
        std::string innerFrom = genFrom(s.from, inner);
        std::string sql = "DELETE FROM " + target.sqlRef + " AS \"__target\" WHERE EXISTS (SELECT 1 FROM " + innerFrom;
        if (s.where) sql += " WHERE " + gen(*s.where, inner).sql;
        step.sql = sql + ")";
        return;
    }
    auto target = resolveTable(s.target, s.line, s.column);
    if (!target.table || target.table->isView)
        failStmt(s, ErrorCode::Unsupported, "The target '" + joinName(s.target) + "' of the DELETE cannot be changed.");
    Source src = sourceFor(target, "");
    src.refName = s.target.back();
    src.sqlName = "__target";
    scope.sources.push_back(std::move(src));
    std::string sql = "DELETE FROM " + target.sqlRef + " AS \"__target\"";
    if (s.where) sql += " WHERE " + gen(*s.where, scope).sql;
    step.sql = sql;
}

// ---- definitions -----------------------------------------------------------

std::string SqliteGenerator::defaultSql(const Expr& e, const CatalogColumn& column) {
    Scope scope;
    GenValue v = whileSet(inDefinition_, [&] { return gen(e, scope); });
    // Kept in the table's definition: its conversion names its types too.
    std::string sql = whileSet(inStoredText_, [&] { return convertForStore(v, column, false); });
    if (v.literal || v.isNull) {
        if (sql.rfind("tsql_", 0) == 0) return "(" + sql + ")";
        return sql;
    }
    return "(" + sql + ")";
}

std::string SqliteGenerator::checkSql(const Expr& e, Scope& scope) {
    return whileSet(inCheck_, [&] { return gen(e, scope); }).sql;
}

std::string SqliteGenerator::columnDefinition(const ColumnDef& c, bool identityKey) {
    TypeInfo type = c.type.info();
    CatalogColumn col;
    col.name = c.name;
    col.type = type;
    std::string sql = quote(c.name) + " ";
    if (identityKey) {
        sql += identityColumnSql(c.seed);
    } else {
        sql += columnTypeSql(type);
        if (c.primaryKey) sql += " PRIMARY KEY";
    }
    if (c.notNull) sql += " NOT NULL";
    if (c.unique && !identityKey) sql += " UNIQUE";
    if (c.defaultValue) sql += " DEFAULT " + defaultSql(*c.defaultValue, col);
    if (!c.references.empty()) {
        sql += " REFERENCES " + quote(c.references.back());
        if (!c.referenceColumns.empty()) {
            sql += " (";
            for (std::size_t i = 0; i < c.referenceColumns.size(); ++i)
                sql += (i ? ", " : "") + quote(c.referenceColumns[i]);
            sql += ")";
        }
    }
    return sql;
}

void SqliteGenerator::planCreateTable(const CreateTableStmt& s) {
    bool temp = isTempName(s.name);
    std::string schema =
        temp ? "temp"
             : (s.name.size() >= 3 && !s.name[s.name.size() - 3].empty() ? catalogSchema(s.name[s.name.size() - 3])
                                                                         : "main");
    const std::string& name = s.name.back();
    // SQLite numbers only an INTEGER PRIMARY KEY; an identity column becomes
    // the key and a declared key on other columns becomes a unique constraint.
    const ColumnDef* identity = nullptr;
    for (const auto& c : s.columns)
        if (c.identity) {
            if (identity)
                failStmt(s, ErrorCode::Syntax, "Multiple identity columns specified for table '" + name + "'.", 2744);
            identity = &c;
        }
    // A CHECK reads the columns of the table being created.
    auto ownColumns = [&] {
        Scope scope;
        Source self;
        for (const auto& other : s.columns) {
            SourceColumn sc;
            sc.name = other.name;
            sc.value.type = other.type.info();
            self.columns.push_back(std::move(sc));
        }
        scope.sources.push_back(std::move(self));
        return scope;
    };
    std::vector<std::string> parts;
    std::vector<std::vector<std::string>> keys;  // primary keys and unique constraints but the identity
    bool keyMovedToUnique = false;
    for (const auto& c : s.columns) {
        if (&c != identity && (c.primaryKey || c.unique)) keys.push_back({c.name});
        if (&c == identity) {
            parts.push_back(columnDefinition(c, true));
        } else if (identity && c.primaryKey) {
            ColumnDef copy;
            copy.name = c.name;
            copy.type = c.type;
            copy.notNull = true;
            copy.unique = true;
            parts.push_back(columnDefinition(copy, false));
            if (c.defaultValue)
                failStmt(s, ErrorCode::Unsupported,
                         "The construct 'default on a key column beside an identity' is not supported.");
        } else {
            parts.push_back(columnDefinition(c, false));
        }
        if (c.check) {
            Scope scope = ownColumns();
            parts.back() += " CHECK (" + checkSql(*c.check, scope) + ")";
        }
    }
    for (const auto& tc : s.constraints) {
        auto columnList = [&](const std::vector<std::string>& cols) {
            std::string out = "(";
            for (std::size_t i = 0; i < cols.size(); ++i) out += (i ? ", " : "") + quote(cols[i]);
            return out + ")";
        };
        switch (tc.kind) {
            case TableConstraint::Kind::PrimaryKey:
                if (identity) {
                    if (tc.columns.size() == 1 && sqldb::equalsIgnoreCase(tc.columns[0], identity->name)) break;
                    keys.push_back(tc.columns);
                    parts.push_back("UNIQUE " + columnList(tc.columns));
                    keyMovedToUnique = true;
                } else {
                    parts.push_back("PRIMARY KEY " + columnList(tc.columns));
                    keys.push_back(tc.columns);
                }
                break;
            case TableConstraint::Kind::Unique:
                parts.push_back("UNIQUE " + columnList(tc.columns));
                keys.push_back(tc.columns);
                break;
            case TableConstraint::Kind::ForeignKey: {
                std::string fk = "FOREIGN KEY " + columnList(tc.columns) + " REFERENCES " + quote(tc.references.back());
                if (!tc.referenceColumns.empty()) fk += " " + columnList(tc.referenceColumns);
                parts.push_back(fk);
                break;
            }
            case TableConstraint::Kind::Check: {
                Scope scope = ownColumns();
                parts.push_back("CHECK (" + checkSql(*tc.expr, scope) + ")");
                break;
            }
            case TableConstraint::Kind::Default: break;
        }
    }
    (void)keyMovedToUnique;
    std::string ref = temp ? quote(name) : tableSql(schema, name);
    std::string sql = std::string("CREATE ") + (temp ? "TEMP " : "") + "TABLE " + ref + " (";
    for (std::size_t i = 0; i < parts.size(); ++i) sql += (i ? ", " : "") + parts[i];
    sql += ")";
    // A key declared clustered holds the rows themselves (beside an identity
    // the identity is the key, and the declared one only a unique constraint).
    const bool clustered = std::any_of(s.columns.begin(), s.columns.end(),
                                       [](const ColumnDef& c) { return c.primaryKey && c.clustered; }) ||
                           std::any_of(s.constraints.begin(), s.constraints.end(), [](const TableConstraint& tc) {
                               return tc.kind == TableConstraint::Kind::PrimaryKey && tc.clustered;
                           });
    if (clustered && !identity) sql += clusteredKeySql();
    beginStep().sql = sql;
    std::vector<std::pair<std::string, TypeInfo>> created;
    for (const auto& c : s.columns) created.emplace_back(c.name, c.type.info());
    afterColumnsCreated(schema, name, created);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::vector<std::pair<std::string, TypeInfo>> columns;
        for (const auto& column : keys[k])
            for (const auto& c : s.columns)
                if (sqldb::equalsIgnoreCase(c.name, column)) columns.emplace_back(c.name, c.type.info());
        afterKeyCreated(schema, name, k, columns);
    }
    if (identity) seedIdentity(schema, name, identity->seed);
    noteChange(schema, name);
}

std::string SqliteGenerator::indexKeySql(const std::string& column, const TypeInfo&) const { return quote(column); }

void SqliteGenerator::planCreateIndex(const CreateIndexStmt& s) {
    auto t = resolveTable(s.table, s.line, s.column);
    if (!t.table) failStmt(s, ErrorCode::NoSuchTable, "Invalid object name '" + joinName(s.table) + "'.", 208);
    std::string sql = std::string("CREATE ") + (s.unique ? "UNIQUE " : "") + "INDEX ";
    sql += indexNameSql(t.schema, t.table->name, s.name) + " ON " + quote(t.table->name) + " (";
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
        if (t.table->findColumn(s.columns[i].first) < 0)
            failStmt(s, ErrorCode::NoSuchColumn,
                     "Column name '" + s.columns[i].first + "' does not exist in the target table or view.", 1911);
        const auto& column = t.table->columns[static_cast<std::size_t>(t.table->findColumn(s.columns[i].first))];
        sql += (i ? ", " : "") + indexKeySql(s.columns[i].first, column.type) + (s.columns[i].second ? " DESC" : "");
    }
    sql += ")";
    if (s.where) {
        // The filter reads the table's own columns, as a CHECK does.
        Scope scope;
        Source self;
        for (const auto& column : t.table->columns) {
            SourceColumn sc;
            sc.name = column.name;
            sc.value.type = column.type;
            self.columns.push_back(std::move(sc));
        }
        scope.sources.push_back(std::move(self));
        sql += " WHERE " + checkSql(*s.where, scope);
    }
    beginStep().sql = sql;
    noteChange(t.schema, t.table->name);
}

void SqliteGenerator::planCreateView(const CreateViewStmt& s) {
    std::string schema =
        s.name.size() >= 3 && !s.name[s.name.size() - 3].empty() ? catalogSchema(s.name[s.name.size() - 3]) : "main";
    PlanStep& step = beginStep();
    auto out = whileSet(inStoredText_, [&] { return genQuery(*s.query, nullptr); });
    if (!step.params.empty())
        failStmt(s, ErrorCode::Syntax, "Variables are not allowed in the CREATE VIEW statement.", 4513);
    std::vector<std::string> seen;
    for (const auto& n : out.names) {
        if (n.empty())
            failStmt(s, ErrorCode::Syntax,
                     "Create View or Function failed because no column name was specified for a column.", 4511);
        for (const auto& m : seen)
            if (sqldb::equalsIgnoreCase(m, n))
                failStmt(s, ErrorCode::Syntax,
                         "Column names in each view must be unique. Column name '" + n + "' in view '" + s.name.back() +
                             "' is specified more than once.",
                         4506);
        seen.push_back(n);
    }
    std::string ref = tableSql(schema, s.name.back());
    step.sql = "CREATE VIEW " + ref + " AS " + out.sql;
    noteChange(schema, s.name.back());
}

void SqliteGenerator::planDrop(const DropStmt& s) {
    for (std::size_t i = 0; i < s.names.size(); ++i) {
        const Name& n = s.names[i];
        if (s.what == DropStmt::What::Index) {
            const Name& tableName = s.tables[i];
            bool temp = isTempName(tableName);
            std::string schema = temp ? "temp" : "main";
            beginStep().sql = dropIndexSql(schema, tableName.back(), n.back(), s.ifExists);
            noteChange(schema, tableName.back());
            continue;
        }
        bool temp = isTempName(n);
        std::string schema =
            temp ? "temp" : (n.size() >= 3 && !n[n.size() - 3].empty() ? catalogSchema(n[n.size() - 3]) : "main");
        std::string ref = tableSql(schema, n.back());
        const char* what = s.what == DropStmt::What::View ? "VIEW " : "TABLE ";
        if (!s.ifExists) {
            auto t = ctx_.catalog.table(schema, n.back());
            plan_.dependencies.push_back({Catalog::key(schema, n.back()), ctx_.catalog.version(schema, n.back())});
            if (!t || t->isView != (s.what == DropStmt::What::View))
                throw DbError(ErrorCode::NoSuchTable,
                              std::string("Cannot drop the ") + (s.what == DropStmt::What::View ? "view" : "table") +
                                  " '" + joinName(n) + "', because it does not exist or you do not have permission.",
                              3701, s.line, s.column);
        }
        beginStep().sql = std::string("DROP ") + what + (s.ifExists ? "IF EXISTS " : "") + ref;
        noteChange(schema, n.back());
    }
}

void SqliteGenerator::planAlter(const AlterTableStmt& s) {
    auto t = resolveTable(s.table, s.line, s.column);
    if (!t.table || t.table->isView)
        failStmt(s, ErrorCode::NoSuchTable, "Invalid object name '" + joinName(s.table) + "'.", 208);
    noteChange(t.schema, t.table->name);
    switch (s.action) {
        case AlterTableStmt::Action::AddColumns:
            for (const auto& c : s.columns) {
                if (c.identity || c.primaryKey)
                    failStmt(s, ErrorCode::Unsupported,
                             "The construct 'ALTER TABLE ADD with an identity or key column' is not supported.");
                std::string def = columnDefinition(c, false);
                if (c.notNull && !c.defaultValue) {
                    // SQLite needs a default to add a NOT NULL column; existing rows get the type's zero.
                    TypeInfo type = c.type.info();
                    def += type.isText()       ? " DEFAULT ''"
                           : type.isDateTime() ? " DEFAULT '1900-01-01 00:00:00.000'"
                                               : " DEFAULT 0";
                }
                beginStep().sql = "ALTER TABLE " + t.sqlRef + " ADD COLUMN " + def;
                afterColumnsCreated(t.schema, t.table->name, {{c.name, c.type.info()}});
            }
            break;
        case AlterTableStmt::Action::DropColumns:
            for (const auto& n : s.dropNames) beginStep().sql = "ALTER TABLE " + t.sqlRef + " DROP COLUMN " + quote(n);
            break;
        case AlterTableStmt::Action::AddConstraint: {
            const auto& tc = s.constraint;
            if (tc.kind == TableConstraint::Kind::PrimaryKey || tc.kind == TableConstraint::Kind::Unique) {
                std::string name = tc.name.empty() ? "UQ_" + t.table->name + "_" + tc.columns.front() : tc.name;
                std::string sql = "CREATE UNIQUE INDEX " + indexNameSql(t.schema, t.table->name, name) + " ON " +
                                  quote(t.table->name) + " (";
                for (std::size_t i = 0; i < tc.columns.size(); ++i) {
                    int at = t.table->findColumn(tc.columns[i]);
                    sql += (i ? ", " : "") +
                           (at < 0 ? quote(tc.columns[i])
                                   : indexKeySql(tc.columns[i], t.table->columns[static_cast<std::size_t>(at)].type));
                }
                beginStep().sql = sql + ")";
            }
            // Foreign keys, checks and defaults added later are kept as documentation only:
            // SQLite cannot add them to an existing table.
            break;
        }
        case AlterTableStmt::Action::DropConstraint:
            for (const auto& n : s.dropNames) beginStep().sql = dropIndexSql(t.schema, t.table->name, n, true);
            break;
    }
}

void SqliteGenerator::planTruncate(const TruncateStmt& s) {
    auto t = resolveTable(s.table, s.line, s.column);
    if (!t.table || t.table->isView)
        failStmt(s, ErrorCode::NoSuchTable, "Invalid object name '" + joinName(s.table) + "'.", 208);
    truncateSteps(t.schema, *t.table);
}

void SqliteGenerator::planStatement(const Stmt& stmt) {
    switch (stmt.kind) {
        case StmtKind::Insert: planInsert(static_cast<const InsertStmt&>(stmt)); break;
        case StmtKind::Update: planUpdate(static_cast<const UpdateStmt&>(stmt)); break;
        case StmtKind::Merge: planMerge(static_cast<const MergeStmt&>(stmt)); break;
        case StmtKind::Delete: planDelete(static_cast<const DeleteStmt&>(stmt)); break;
        case StmtKind::CreateTable: planCreateTable(static_cast<const CreateTableStmt&>(stmt)); break;
        case StmtKind::CreateIndex: planCreateIndex(static_cast<const CreateIndexStmt&>(stmt)); break;
        case StmtKind::CreateView: planCreateView(static_cast<const CreateViewStmt&>(stmt)); break;
        case StmtKind::Drop: planDrop(static_cast<const DropStmt&>(stmt)); break;
        case StmtKind::AlterTable: planAlter(static_cast<const AlterTableStmt&>(stmt)); break;
        case StmtKind::Truncate: planTruncate(static_cast<const TruncateStmt&>(stmt)); break;
        default:
            throw sqldb::DbError(sqldb::ErrorCode::Unsupported, "statement has no SQL of its own", 0, stmt.line,
                                 stmt.column);
    }
}

}  // namespace tsql
