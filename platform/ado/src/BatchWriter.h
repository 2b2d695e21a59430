#pragma once
// Writes the pending changes of rows back to their base table, all in one
// transaction: INSERT for new rows, UPDATE of the changed columns for
// modified rows and DELETE for deleted ones, each found by the table's key
// and by the original values of the columns it changes (a row changed or
// deleted by someone else since it was read is not overwritten: the batch
// fails with "Row cannot be located for updating" and nothing is written).
// On a database file the statements are SQLite's own; on a server they are
// T-SQL run by the connection's executor, as every other text there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RowStore.h"
#include "ado/Errors.h"
#include "sqldb/Database.h"
#include "sqldb/StoredValue.h"

namespace ado {

class BatchWriter {
public:
    BatchWriter(sqldb::DbConnection& db, RowStore& store, Errors* errors)
        : db_(db), file_(dynamic_cast<sqldb::Database*>(&db)), store_(store), errors_(errors) {}

    // Raises an automation error (and writes nothing) when a row cannot be
    // written; the rows keep their pending state then.
    void write(const std::vector<size_t>& rows);

private:
    struct Target {
        std::string table;                        // quoted, with its schema when not main
        std::vector<size_t> columns;              // fields that are columns of the table
        std::vector<size_t> keys;                 // those of them in its key
        std::vector<sqldb::StoredColumn> stored;  // what each of `columns` holds
    };
    // The value as its column holds it, or refused naming the field.
    sqldb::Value held(const sqldb::StoredColumn& column, sqldb::Value v);
    // Whether the database file holds a code column's code.
    bool codeHeld(const sqldb::StoredColumn& column, const sqldb::Value& code);
    // Refuses a unique column's value another row of the table holds (the
    // row an update writes, found by `self`, a condition on its key, is no
    // other); on a server the engine that runs the statement asks.
    void refuseTaken(const Target& t, size_t k, const sqldb::Value& v, const std::string& self,
                     const std::vector<sqldb::Value>& selfValues);
    Target target() const;
    void insert(const Target& t, size_t row);
    void update(const Target& t, size_t row);
    void remove(const Target& t, size_t row);
    struct Outcome {
        std::int64_t changed = 0;
        std::optional<std::int64_t> identity;  // the key the database gave, if it gave one
    };
    Outcome run(const std::string& sql, const std::vector<sqldb::Value>& values, bool mustChange);

    sqldb::DbConnection& db_;
    sqldb::Database* file_;  // db_ when it is a database file
    RowStore& store_;
    Errors* errors_;
};

}  // namespace ado
