/*
 * Turns the pending rows of a RowStore into INSERT, UPDATE and DELETE statements. write first has
 * target work out the one base table with its columns and keys, then hands each row to insert,
 * update or remove by its status, inside a single BatchUnit. New values pass through held and
 * refuseTaken, which on a database file also ask what a server's engine asks by itself, and the
 * finished text goes to run, where the file and server paths part. An insert may put an assigned
 * key into the store, so write keeps copies of the new rows and puts them back when the batch
 * fails.
 */
#include "BatchWriter.h"

#include "DbErrorMapping.h"
#include "ado/ErrorNumbers.h"
#include "automation/Error.h"
#include "sqldb/Statement.h"
#include "sqldb/StoredValue.h"
#include "sqldb/Text.h"

namespace ado {

namespace {

// The error goes into the Errors collection, when there is one, before it is raised with the same
// number and text, so a caller can read it in either place.
[[noreturn]] void cannotWrite(Errors* errors, int32_t number, const std::string& text) {
    Error::Info info;
    info.number = number;
    info.source = std::string(kProviderSource);
    info.description = text;
    info.sqlState = "HY000";
    if (errors) errors->add(info);
    automation::raise(number, info.source, text);
}

// A value its column cannot hold is refused as the T-SQL engine refuses it,
// naming the field; blanks beyond a text's length go silently.
sqldb::Value heldToColumn(const sqldb::StoredColumn& column, sqldb::Value v) {
    sqldb::checkStoredValue(v, column);
    if (!v.isText()) return v;
    const sqldb::TypeInfo& type = column.type;
    // A text column without a positive size, or a long one, has no length to enforce, so the value
    // passes as it is.
    if (!type.isText() || type.size <= 0 || type.isLong) return v;
    // With a size of 3, "abc  " comes back as "abc", while "abcd" yields nothing and is refused
    // below.
    auto fitted = sqldb::fitDeclaredLength(v.text(), static_cast<std::size_t>(type.size), type.unicode);
    if (!fitted) throw sqldb::DbError(sqldb::ErrorCode::Constraint, "String or binary data would be truncated.", 8152);
    if (fitted->size() == v.text().size()) return v;
    return sqldb::Value(std::string(*fitted));
}

// "column = ?" with the value, or "column IS NULL": the same on every
// backend and in T-SQL, and a key column keeps its index.
void match(std::string& where, std::vector<sqldb::Value>& values, const std::string& column, sqldb::Value value) {
    where += " AND " + column;
    // A comparison with = NULL is never true in SQL, so a null needs its own form. It adds no
    // marker and no value, which keeps the ? marks and the bound values in step.
    if (value.isNull()) {
        where += " IS NULL";
        return;
    }
    where += " = ?";
    values.push_back(std::move(value));
}

}  // namespace

// columns and stored run in parallel: stored[k] is the rule of the field columns[k]. keys holds
// field numbers as well, not positions in columns, so it indexes the store directly.
BatchWriter::Target BatchWriter::target() const {
    Target t;
    std::string catalog, table;
    const auto& fields = store_.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        // A field without a base table and column has nowhere to be written and stays out of the
        // statements.
        if (f.baseTable.empty() || f.baseColumn.empty()) continue;
        // The first field with a base fixes the table and catalogue; each later one must name the
        // same pair, whatever its letter case.
        if (table.empty()) {
            table = f.baseTable;
            catalog = f.baseCatalog;
        } else if (!sqldb::equalsIgnoreCase(table, f.baseTable) || !sqldb::equalsIgnoreCase(catalog, f.baseCatalog)) {
            cannotWrite(errors_, err::Generic,
                        "The rows come from more than one table (" + table + ", " + f.baseTable +
                            "): they cannot be written back.");
        }
        t.columns.push_back(i);
        if (f.key) t.keys.push_back(i);
        // Each column's rule is found once for the rows written.
        t.stored.push_back(sqldb::storedColumn(f.baseTable, f.baseColumn, sqldb::parseTypeName(f.declaredType)));
    }
    if (table.empty())
        cannotWrite(errors_, err::Generic, "Insufficient base table information for updating or refreshing.");
    if (!file_ && !catalog.empty() && !sqldb::equalsIgnoreCase(catalog, "main"))
        cannotWrite(errors_, err::Generic,
                    "The rows come from a table outside the connection's database (" + table +
                        "): on a server they cannot be written back.");
    // main is SQLite's own name for the database a connection opened, so the table needs no prefix
    // there.
    t.table = (catalog.empty() || sqldb::equalsIgnoreCase(catalog, "main"))
                  ? sqldb::quoteIdentifier(table)
                  : sqldb::quoteIdentifier(catalog) + "." + sqldb::quoteIdentifier(table);
    return t;
}

BatchWriter::Outcome BatchWriter::run(const std::string& sql, const std::vector<sqldb::Value>& values,
                                      bool mustChange) {
    Outcome outcome;
    if (file_) {
        sqldb::Statement stmt(*file_, sql);
        stmt.bindAll(values);
        stmt.run();
        outcome = {file_->changes(), file_->lastInsertId()};
    } else {
        // The count and the identity come back in the same text, whatever
        // the session's NOCOUNT.
        auto result = db_.execute(sql + "\nSELECT @@ROWCOUNT, SCOPE_IDENTITY()", values);
        // The SELECT added to the text runs last, so its single row is the last result set: the
        // count in column 0, the identity in column 1.
        const auto* rows = result.lastResultSet();
        if (!rows || rows->rowCount() != 1)
            throw sqldb::DbError(sqldb::ErrorCode::Other, "The server did not say how many rows it changed.");
        outcome.changed = rows->at(0, 0).toInteger();
        if (!rows->at(0, 1).isNull()) outcome.identity = rows->at(0, 1).toInteger();
    }
    // An UPDATE or DELETE that finds no row means the row was changed or removed since it was
    // read. Raising here leaves write's transaction uncommitted.
    if (mustChange && outcome.changed == 0)
        cannotWrite(errors_, err::RowNotFound, std::string(adoErrorText(err::RowNotFound)));
    return outcome;
}

sqldb::Value BatchWriter::held(const sqldb::StoredColumn& column, sqldb::Value v) {
    v = heldToColumn(column, std::move(v));
    // On a server the engine that runs the statement asks for the code, and
    // for the record a reference names.
    if (!file_ || column.codeTable.empty() || v.isNull()) return v;
    if (column.reference) {
        // Only what changed is written (update): a reference written is chosen.
        if (sqldb::namesNoRecord(v, column) || file_->copiedAsHeld()) return v;
        sqldb::Statement lookup(*file_, sqldb::referenceLookupSql(column));
        lookup.bind(1, v);
        // One row is enough to show that the referenced record exists; with none the value is
        // refused.
        if (!lookup.step()) sqldb::refuseCode(v, column);
        return v;
    }
    if (!codeHeld(column, v)) sqldb::refuseCode(v, column);
    return v;
}

// Needs file_ to be set: held returns before this call on a server.
bool BatchWriter::codeHeld(const sqldb::StoredColumn& column, const sqldb::Value& code) {
    const std::string key = sqldb::quoteIdentifier(column.codeColumn);
    // Trailing blanks and the case of ASCII letters do not count for text codes, so "ab " finds
    // "AB". Other types are compared as they are.
    const std::string condition = column.type.isText() ? "rtrim(" + key + ") = rtrim(?) COLLATE NOCASE" : key + " = ?";
    sqldb::Statement lookup(
        *file_, "SELECT 1 FROM " + sqldb::quoteIdentifier(column.codeTable) + " WHERE " + condition + " LIMIT 1");
    lookup.bind(1, code);
    return lookup.step();
}

void BatchWriter::refuseTaken(const Target& t, size_t k, const sqldb::Value& v, const std::string& self,
                              const std::vector<sqldb::Value>& selfValues) {
    const sqldb::StoredColumn& column = t.stored[k];
    if (!file_ || !column.unique || v.isNull() || file_->copiedAsHeld()) return;
    // Like a null, a text of nothing but blanks may stand in several rows.
    if (v.isText() && sqldb::trimBlanks(v.text()).empty()) return;
    const std::string name = sqldb::quoteIdentifier(store_.fields()[t.columns[k]].baseColumn);
    std::string sql = "SELECT 1 FROM " + t.table + " WHERE " +
                      (column.type.isText() ? "rtrim(" + name + ") = rtrim(?) COLLATE NOCASE" : name + " = ?");
    if (!self.empty()) sql += " AND NOT (" + self + ")";
    sqldb::Statement other(*file_, sql + " LIMIT 1");
    other.bind(1, v);
    // Marker 1 is the value itself, so the key values of self start at 2. This relies on self
    // being appended after the value's own condition.
    for (size_t i = 0; i < selfValues.size(); ++i) other.bind(static_cast<int>(i + 2), selfValues[i]);
    if (other.step()) sqldb::refuseCode(v, column);
}

void BatchWriter::insert(const Target& t, size_t row) {
    std::string names, marks;
    std::vector<sqldb::Value> values;
    for (size_t k = 0; k < t.columns.size(); ++k) {
        const size_t c = t.columns[k];
        auto v = store_.at(row, c);
        if (v.isNull()) continue;  // the column's default applies
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += sqldb::quoteIdentifier(store_.fields()[c].baseColumn);
        marks += "?";
        values.push_back(held(t.stored[k], v.value()));
        // A new row has no stored version to leave out of the search, so self is empty.
        refuseTaken(t, k, values.back(), {}, {});
    }
    // With every field null there is no column list to write, and DEFAULT VALUES makes the row
    // from the defaults alone.
    const auto inserted =
        names.empty() ? run("INSERT INTO " + t.table + " DEFAULT VALUES", values, false)
                      : run("INSERT INTO " + t.table + " (" + names + ") VALUES (" + marks + ")", values, false);
    // A key the database assigned comes back into the row.
    if (t.keys.size() != 1) return;
    for (size_t c : t.keys) {
        const auto& f = store_.fields()[c];
        // A key the caller supplied stays. Only a null one takes the identity, and just when its
        // field is an identity or numeric, as the number could not be the key of a text column.
        if (inserted.identity && store_.at(row, c).isNull() && (f.identity || f.isNumeric()))
            store_.set(row, c, sqldb::Value(static_cast<long long>(*inserted.identity)));
    }
}

void BatchWriter::update(const Target& t, size_t row) {
    const auto* original = store_.original(row);
    // The row by its key as it was read: the one this update writes.
    std::string self;
    std::vector<sqldb::Value> selfValues;
    for (size_t c : t.keys)
        match(self, selfValues, sqldb::quoteIdentifier(store_.fields()[c].baseColumn),
              original ? (*original)[c] : store_.at(row, c).value());
    std::string set, where;
    std::vector<sqldb::Value> values, conditions;
    for (size_t k = 0; k < t.columns.size(); ++k) {
        const size_t c = t.columns[k];
        auto now = store_.at(row, c);
        // Without an original there is nothing to compare with: before equals now, every column is
        // skipped and no statement is sent.
        auto before = original ? sqldb::ValueRef((*original)[c]) : now;
        if (now == before) continue;
        if (!set.empty()) set += ", ";
        set += sqldb::quoteIdentifier(store_.fields()[c].baseColumn) + " = ?";
        values.push_back(held(t.stored[k], now.value()));
        // match starts each condition with " AND ", five characters, which substr(5) drops. The
        // row's own key is passed so that the row is not taken for another holder of the value.
        refuseTaken(t, k, values.back(), self.empty() ? self : self.substr(5), selfValues);
        // The old value of each changed column joins the condition, so a change someone else made
        // there leaves the UPDATE without a row to find.
        match(where, conditions, sqldb::quoteIdentifier(store_.fields()[c].baseColumn), before.value());
    }
    if (set.empty()) return;
    where += self;
    conditions.insert(conditions.end(), selfValues.begin(), selfValues.end());
    // The values follow the ? marks from left to right: SET, old values, key. Renaming row 7 from
    // A to B gives SET name = ? WHERE name = ? AND id = ? with B, A, 7.
    values.insert(values.end(), conditions.begin(), conditions.end());
    run("UPDATE " + t.table + " SET " + set + " WHERE " + where.substr(5), values, true);
}

void BatchWriter::remove(const Target& t, size_t row) {
    const auto* original = store_.original(row);
    std::string where;
    std::vector<sqldb::Value> values;
    for (size_t c : t.keys)
        match(where, values, sqldb::quoteIdentifier(store_.fields()[c].baseColumn),
              original ? (*original)[c] : store_.at(row, c).value());
    // write has already refused deletions without key columns, so where holds at least one
    // condition; on an empty string substr(5) would throw.
    run("DELETE FROM " + t.table + " WHERE " + where.substr(5), values, true);
}

void BatchWriter::write(const std::vector<size_t>& rows) {
    if (rows.empty()) return;
    Target t = target();
    bool needsKey = false;
    // Rows that are only inserted can do without a key; changing or deleting one cannot.
    for (size_t r : rows)
        if (store_.status(r) == RowStatus::Modified || store_.status(r) == RowStatus::Deleted) needsKey = true;
    if (needsKey && t.keys.empty())
        cannotWrite(errors_, err::Generic,
                    "Insufficient key column information for updating or refreshing: the rows do not hold the key "
                    "of their table.");
    // Keys assigned by inserts that are then undone must not stay in the rows.
    std::vector<std::pair<size_t, std::vector<sqldb::Value>>> saved;
    try {
        sqldb::BatchUnit unit(db_, sqldb::BatchUnit::Mode::Immediate);
        for (size_t r : rows) {
            switch (store_.status(r)) {
                case RowStatus::New: {
                    // Copied before insert runs, since insert may replace a null key in the store.
                    saved.emplace_back(r, store_.rowValues(r));
                    insert(t, r);
                    break;
                }
                case RowStatus::Modified: update(t, r); break;
                case RowStatus::Deleted: remove(t, r); break;
                default: break;
            }
        }
        unit.commit();
    } catch (const sqldb::DbError& e) {
        // The unit has gone out of scope without its commit by now, so only the store is left to
        // put back before the database error is translated.
        for (auto& [r, values] : saved)
            for (size_t c = 0; c < values.size(); ++c) store_.set(r, c, values[c]);
        raiseDbError(e, errors_);
    } catch (...) {
        for (auto& [r, values] : saved)
            for (size_t c = 0; c < values.size(); ++c) store_.set(r, c, values[c]);
        // What cannotWrite raised is already an automation error, so it passes on unchanged after
        // the same restoring.
        throw;
    }
}

}  // namespace ado
