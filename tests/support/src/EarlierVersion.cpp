/*
 * Takes a database of the present schema back to the shape of the previous version. Each overload
 * looks up the unique indexes in its own catalogue, sqlite_master or pg_indexes, keeps those that
 * the column rules name, and runs one T-SQL text that undoes the schema changes and then drops
 * these indexes.
 */
#include "testsupport/EarlierVersion.h"

#include <string>
#include <utility>
#include <vector>

#include "columnrules/ColumnNotes.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Text.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

namespace {

// The unique indexes this version makes for the columns its rules keep
// unique, which the previous version never made, that the database holds:
// their tables and names, from the database's own catalogue.
using Indexes = std::vector<std::pair<std::string, std::string>>;

// Compares without regard to case. An index that merely shares the prefix but belongs to no unique
// column note is left in place.
bool ofTheRules(const std::string& name) {
    for (const auto& note : columnrules::columnNotes())
        if (note.unique && sqldb::equalsIgnoreCase(columnrules::uniqueIndexName(note), name)) return true;
    return false;
}

// One line for each index, such as "drop index UX_A on T_A"; empty when none was found.
std::string dropped(const Indexes& indexes) {
    std::string text;
    for (const auto& [table, name] : indexes) text += "drop index " + name + " on " + table + "\n";
    return text;
}

}  // namespace

// What both kinds of database undo alike; the unique indexes are not here because they are looked
// up in each database.
std::string_view earlierVersionSchema() {
    return "drop table T_Pos_OwnCard\n"
           "drop table T_Pos_VipRecordAside\n"
           "drop table T_Pos_BranchTakeOver\n"
           "drop table T_Pos_HeadOfficeFollow\n"
           "drop table T_Pos_MemberDataConflict\n"
           "alter table T_Pos_OutOfUseLanding drop column FMovedTo, FMoveOperationID\n"
           "drop index IX_T_Pos_VipRecord_Flowno on T_Pos_VipRecord\n"
           "delete from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardsAlignedSince'\n";
}

void makeAsTheEarlierVersion(TestDatabase& database) {
    Indexes indexes;
    // The underscore is escaped because LIKE takes a bare one for any character, so a name like
    // UXA1 would match too.
    const auto rows = database.db().query(
        "SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND name LIKE 'UX\\_%' ESCAPE '\\'");
    for (size_t r = 0; r < rows.rowCount(); ++r)
        if (ofTheRules(rows.at(r, 1).toText())) indexes.emplace_back(rows.at(r, 0).toText(), rows.at(r, 1).toText());
    // The names were gathered before this runs, since the drops change the catalogue they come
    // from.
    database.run(std::string(earlierVersionSchema()) + dropped(indexes));
}

void makeAsTheEarlierVersion(ServerDatabase& database) {
    Indexes indexes;
    // A server's index is named after its table as well: "table$name".
    const auto rows = database.connection().query(
        "SELECT tablename::text, indexname::text FROM pg_catalog.pg_indexes WHERE schemaname = "
        "pg_catalog.current_schema() AND indexname LIKE '%$UX\\_%'");
    for (size_t r = 0; r < rows.rowCount(); ++r) {
        // The part after the first dollar sign is the name the rules know: "t_a$UX_A" gives
        // "UX_A". The query's pattern ensures that there is such a sign.
        const std::string held = rows.at(r, 1).toText(), name = held.substr(held.find('$') + 1);
        if (ofTheRules(name)) indexes.emplace_back(rows.at(r, 0).toText(), name);
    }
    // The text uses the bare name with its table, not the server's combined one.
    database.run(std::string(earlierVersionSchema()) + dropped(indexes));
}

}  // namespace testsupport
