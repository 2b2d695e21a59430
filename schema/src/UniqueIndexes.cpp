/*
 * Brings the database's unique indexes in line with the column notes marked unique.
 * makeUniqueIndexes reads the index names once, then for each note whose index is missing and
 * whose table exists looks for values held by several rows. Such values become messages for the
 * caller; with none, the index is created. Since every run starts from what the database holds, it
 * can be repeated, and a column skipped for shared values is tried again next time.
 */
#include "UniqueIndexes.h"

#include <set>
#include <string_view>

#include "OnServer.h"
#include "columnrules/ColumnNotes.h"
#include "columnrules/Refusal.h"
#include "columnrules/ScreenWording.h"
#include "sqldb/DbConnection.h"
#include "sqldb/Text.h"
#include "sqldb/Value.h"
#include "tsql/Engine.h"

namespace schema {
namespace {

// The names of the indexes the database holds, as the engine gave them: on a
// server each is named after its table as well ("table$name").
std::set<std::string> indexesHeld(sqldb::DbConnection& db) {
    const auto rows = onServer(db) ? db.query(
                                         "SELECT indexname::text FROM pg_catalog.pg_indexes WHERE schemaname = "
                                         "pg_catalog.current_schema()")
                                   : db.query("SELECT name FROM sqlite_master WHERE type = 'index'");
    std::set<std::string> names;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) names.insert(sqldb::toLowerAscii(rows.at(r, 0).toText()));
    return names;
}

// The name to look up in indexesHeld, in lower case as there. For T_Pos_VipRecord and
// UX_T_Pos_VipRecord_FCardFlowno a server gives "t_pos_viprecord$ux_t_pos_viprecord_fcardflowno",
// a file only the part after the "$".
std::string heldName(const sqldb::DbConnection& db, const columnrules::ColumnNote& note) {
    const std::string name = columnrules::uniqueIndexName(note);
    return sqldb::toLowerAscii(onServer(db) ? std::string(note.table) + "$" + name : name);
}

sqldb::BatchResult run(sqldb::DbConnection& db, const std::string& text, std::vector<sqldb::Value> params = {}) {
    return tsql::Engine::shared()->execute(db, text, params);
}

// object_id yields null for a name the database does not have, so a null answer means no table.
bool holdsTable(sqldb::DbConnection& db, const char* table) {
    auto made = run(db, "select object_id(?)", {sqldb::Value(table)});
    const auto* rows = made.lastResultSet();
    return rows && rows->rowCount() && !rows->at(0, 0).isNull();
}

// The values that several rows hold, compared as the rule compares them.
std::vector<sqldb::Value> sharedValues(sqldb::DbConnection& db, const columnrules::ColumnNote& note) {
    const std::string column = note.column;
    // Blank and null values fail the <> '' test, so they never count as shared, just as the index
    // leaves them out.
    auto read = run(db, "select " + column + " from " + note.table + " where " + column + " <> '' group by " + column +
                            " having count(*) > 1 order by 1");
    std::vector<sqldb::Value> values;
    const auto* rows = read.lastResultSet();
    for (std::size_t r = 0; rows && r < rows->rowCount(); ++r) values.push_back(rows->at(r, 0).value());
    return values;
}

// "【卡面卡号】“F1”有2条记录共用（会员卡号：C1、C2）……"
std::string sharedText(sqldb::DbConnection& db, const columnrules::ColumnNote& note, const sqldb::Value& value) {
    // The value is bound rather than spliced into the text, so quotes in it do no harm. The engine
    // does the comparing here as it did the grouping.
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
    const std::set<std::string> held = indexesHeld(db);
    for (const auto& note : columnrules::columnNotes()) {
        // The cheap tests come first: the database is asked about the table only when a unique
        // column lacks its index.
        if (!note.unique || held.contains(heldName(db, note)) || !holdsTable(db, note.table)) continue;
        const auto values = sharedValues(db, note);
        for (const auto& value : values) shared.push_back(sharedText(db, note, value));
        // A unique index cannot be built over repeated values, so this column is left without one
        // and the loop goes on to the next note.
        if (!values.empty()) continue;
        const std::string column = note.column;
        // The where clause matches the filter in sharedValues; if the two differed, creation could
        // fail on rows that were never reported.
        run(db, "create unique index " + columnrules::uniqueIndexName(note) + " on " + note.table + " (" + column +
                    ") where " + column + " <> ''");
    }
    return shared;
}

}  // namespace schema
