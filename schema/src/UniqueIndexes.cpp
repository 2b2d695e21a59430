#include "UniqueIndexes.h"

#include <set>
#include <string_view>

#include "OnServer.h"
#include "columnrules/ColumnNotes.h"
#include "columnrules/Refusal.h"
#include "columnrules/ScreenWording.h"
#include "sqldb/DbConnection.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"
#include "sqldb/Value.h"
#include "tsql/Engine.h"

namespace schema {
namespace {

// The names the catalogue query gives in its first column, in lower case: the
// server's query on a server, the file's in a file.
std::set<std::string> namesOf(sqldb::DbConnection& db, const char* onServerSql, const char* inFileSql) {
    const auto rows = db.query(onServer(db) ? onServerSql : inFileSql);
    std::set<std::string> names;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) names.insert(sqldb::toLowerAscii(rows.at(r, 0).toText()));
    return names;
}

// The names of the indexes the database holds, as the engine gave them: on a
// server each is named after its table as well ("table$name").
std::set<std::string> indexesHeld(sqldb::DbConnection& db) {
    return namesOf(db,
                   "SELECT indexname::text FROM pg_catalog.pg_indexes WHERE schemaname = pg_catalog.current_schema()",
                   "SELECT name FROM sqlite_master WHERE type = 'index'");
}

std::string heldName(const sqldb::DbConnection& db, const columnrules::ColumnNote& note) {
    const std::string name = columnrules::uniqueIndexName(note);
    return sqldb::toLowerAscii(onServer(db) ? std::string(note.table) + "$" + name : name);
}

sqldb::BatchResult run(sqldb::DbConnection& db, const std::string& text, std::vector<sqldb::Value> params = {}) {
    return tsql::Engine::shared()->execute(db, text, params);
}

// The tables whose indexes this connection may make, by their names in lower
// case: in a file every one; on a server those its login owns (itself or
// through a role it has). A branch's own login at head office owns none of
// head office's tables and may not read most of them: their indexes, and the
// naming of rows that share a value there, wait for head office's own login.
std::set<std::string> tablesIndexable(sqldb::DbConnection& db) {
    return namesOf(db,
                   "SELECT c.relname::text FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
                   "c.relnamespace WHERE n.nspname = pg_catalog.current_schema() AND c.relkind IN ('r', 'p') AND "
                   "pg_catalog.pg_has_role(c.relowner, 'USAGE')",
                   "SELECT name FROM sqlite_master WHERE type = 'table'");
}

// The values that several rows hold, compared as the rule compares them.
std::vector<sqldb::Value> sharedValues(sqldb::DbConnection& db, const columnrules::ColumnNote& note) {
    const std::string column = note.column;
    auto read = run(db, "select " + column + " from " + note.table + " where " + column + " <> '' group by " + column +
                            " having count(*) > 1 order by 1");
    std::vector<sqldb::Value> values;
    const auto* rows = read.lastResultSet();
    for (std::size_t r = 0; rows && r < rows->rowCount(); ++r) values.push_back(rows->at(r, 0).value());
    return values;
}

// "【卡面卡号】“F1”有2条记录共用（会员卡号：C1、C2）……"
std::string sharedText(sqldb::DbConnection& db, const columnrules::ColumnNote& note, const sqldb::Value& value) {
    auto read = run(
        db, "select " + std::string(note.rowName) + " from " + note.table + " where " + note.column + " = ? order by 1",
        {value});
    std::string rowNames;
    std::size_t count = 0;
    const auto* rows = read.lastResultSet();
    for (std::size_t r = 0; rows && r < rows->rowCount(); ++r, ++count)
        rowNames += (rowNames.empty() ? "" : "、") + std::string(sqldb::trimBlanks(rows->at(r, 0).toText()));
    const std::string language = columnrules::screenLanguage();
    const std::string field = columnrules::fieldText(columnrules::columnCaption(note.table, note.column), language);
    return field + "“" + std::string(sqldb::trimBlanks(value.toText())) + "”有" + std::to_string(count) +
           "条记录共用（" + columnrules::columnCaption(note.table, note.rowName) + "：" + rowNames +
           "）。这些记录保持原样，以后保存时" + field + "仍不能与其他记录重复：请修改其中的记录。";
}

}  // namespace

std::vector<std::string> makeUniqueIndexes(sqldb::DbConnection& db) {
    std::vector<std::string> shared;
    const std::set<std::string> held = indexesHeld(db), indexable = tablesIndexable(db);
    for (const auto& note : columnrules::columnNotes()) {
        if (!note.unique || held.contains(heldName(db, note)) || !indexable.contains(sqldb::toLowerAscii(note.table)))
            continue;
        const auto values = sharedValues(db, note);
        for (const auto& value : values) shared.push_back(sharedText(db, note, value));
        if (!values.empty()) continue;
        const std::string column = note.column;
        try {
            run(db, "create unique index " + columnrules::uniqueIndexName(note) + " on " + note.table + " (" + column +
                        ") where " + column + " <> ''");
        } catch (const sqldb::DbError&) {
            // Another program opening the database at the same moment made it
            // first: the database holds it, as this one meant.
            if (!indexesHeld(db).contains(heldName(db, note))) throw;
        }
    }
    return shared;
}

}  // namespace schema
