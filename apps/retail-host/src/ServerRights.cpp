/*
 * Checks through PostgreSQL's own catalogue whether the connected user holds the rights a shop
 * needs, and writes the GRANT statements that confer them. The three checks chain small probes for
 * schemas, tables, sequences and functions, and stop at the first gap, which comes back as
 * translated text; an empty optional means nothing is lacking. The probes only read, so a check
 * changes nothing on the server. Head office's check and its grants walk the same table list, so
 * an entry added there alters both.
 */
#include "ServerRights.h"

#include <vector>

#include "HostText.h"
#include "sqldb/PgConnection.h"

namespace retailhost {
namespace {

// A table of head office's and what a branch does to it: the rows of its
// cards and types it reads and aligns, the operations, journals and log rows
// it writes there, the branch registry and take-overs, the landings on cards
// out of use and their moves, the fields of members' data head office kept
// over a branch's change; the tables the card windows' lists and the
// stored-value report read there with the cards.
struct TableRight {
    const char* table;
    // Privilege names as SQL spells them: they are passed to has_table_privilege and also pasted
    // into the GRANT text.
    std::vector<const char*> privileges;
};

const std::vector<TableRight>& headOfficeTables() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<TableRight> tables = {
        {"T_Pos_VipRecord", {"SELECT", "UPDATE"}},
        {"T_Pos_VipType", {"SELECT"}},
        {"T_Pos_VipTypeDisc", {"SELECT"}},
        {"T_Pos_VipDiscount", {"SELECT"}},
        {"T_Pos_VipSet", {"SELECT"}},
        {"T_Pos_VipPointToAmt", {"SELECT"}},
        {"T_Pos_VipParam", {"SELECT"}},
        {"T_Pos_AddMoneyList", {"SELECT", "INSERT"}},
        {"T_Pos_VipGiftList", {"SELECT", "INSERT"}},
        {"T_Pos_VipConsume", {"SELECT", "INSERT", "UPDATE"}},
        {"T_Pos_VipOperation", {"SELECT", "INSERT"}},
        {"t_Log", {"SELECT", "INSERT"}},
        {"t_SystemProfile", {"SELECT"}},
        {"T_Pos_BranchLink", {"SELECT", "INSERT", "UPDATE"}},
        {"T_Pos_BranchTakeOver", {"SELECT", "INSERT", "DELETE"}},
        {"T_Pos_OutOfUseLanding", {"SELECT", "INSERT", "UPDATE"}},
        {"T_Pos_MemberDataConflict", {"SELECT", "INSERT"}},
        {"T_Pos_CardPaylist", {"SELECT"}},
        {"t_Emp", {"SELECT"}},
        {"t_Organization", {"SELECT"}},
        {"t_Stock", {"SELECT"}},
        {"t_SubMessage", {"SELECT"}},
        {"t_User", {"SELECT"}},
        {"tsqlrt_schema_version", {"SELECT"}},
    };
    return tables;
}

constexpr const char* kEveryTable[] = {"SELECT", "INSERT", "UPDATE", "DELETE"};

// The first cell of the first row as text. No rows gives an empty string, which the function and
// sequence probes take to mean that nothing is lacking.
std::string textOf(sqldb::PgConnection& db, const std::string& sql, const std::vector<sqldb::Value>& values = {}) {
    const auto rows = db.query(sql, values);
    return rows.rowCount() ? rows.at(0, 0).toText() : std::string();
}

// The schema's privilege the user lacks, if any.
std::optional<std::string> missingOnSchema(sqldb::PgConnection& db, const char* schema, const char* privilege) {
    // has_schema_privilege raises an error for a schema that does not exist, so existence is asked
    // first. An absent schema counts as nothing missing, unlike an absent table.
    const std::string exists =
        textOf(db, "SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = $1::text", {sqldb::Value(schema)});
    if (exists == "0") return std::nullopt;
    // The cast to int makes the answer "1" or "0", whatever text form a boolean would take.
    if (textOf(db, "SELECT pg_catalog.has_schema_privilege($1::text, $2::text)::int",
               {sqldb::Value(schema), sqldb::Value(privilege)}) == "1")
        return std::nullopt;
    return tr("模式“{}”的“{}”权限", {schema, privilege});
}

// A function of the engine's or the cards' schemas the user may not run.
std::optional<std::string> missingOnFunctions(sqldb::PgConnection& db) {
    // regprocedure names the function with its argument types, which tells overloads apart. The
    // kind 'f' leaves out procedures, aggregates and window functions. Sorting before LIMIT 1
    // reports the same function on each run until it is granted.
    const std::string function =
        textOf(db,
               "SELECT p.oid::regprocedure::text FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = "
               "p.pronamespace WHERE n.nspname IN ('public', 'dbo') AND p.prokind = 'f' AND NOT "
               "pg_catalog.has_function_privilege(p.oid, 'EXECUTE') ORDER BY 1 LIMIT 1");
    if (function.empty()) return std::nullopt;
    return tr("函数“{}”的“{}”权限", {function, "EXECUTE"});
}

std::optional<std::string> missingOnSequences(sqldb::PgConnection& db) {
    // Two calls joined by AND, because one call given "USAGE, SELECT" would be true when either
    // privilege is held.
    const std::string sequence = textOf(
        db,
        "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
        "n.nspname = 'public' AND c.relkind = 'S' AND NOT (pg_catalog.has_sequence_privilege(c.oid, 'USAGE') AND "
        "pg_catalog.has_sequence_privilege(c.oid, 'SELECT')) ORDER BY 1 LIMIT 1");
    if (sequence.empty()) return std::nullopt;
    return tr("序列“{}”的“{}”和“{}”权限", {sequence, "USAGE", "SELECT"});
}

// The table's privileges the user lacks, or that the table is missing.
std::optional<std::string> missingOnTable(sqldb::PgConnection& db, const std::string& table,
                                          const std::vector<const char*>& privileges) {
    // Names are compared in lower case, so a table is found however its creator spelled it; views
    // are accepted too. The oid found here is what the privilege test uses, which avoids quoting a
    // mixed-case name.
    const auto found = db.query(
        "SELECT c.oid, c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
        "c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v') AND pg_catalog.lower(c.relname) "
        "= pg_catalog.lower($1::text)",
        std::vector<sqldb::Value>{sqldb::Value(table)});
    // A table that is not there is reported as a gap of its own, since granting rights could not
    // cure it.
    if (found.rowCount() == 0)
        return tr("表“{}”（数据库里没有这个表：请先以这个数据库自己的登录运行程序，把它更新）", {table});
    for (const char* privilege : privileges)
        if (textOf(db, "SELECT pg_catalog.has_table_privilege($1::oid, $2::text)::int",
                   {found.at(0, 0).value(), sqldb::Value(privilege)}) != "1")
            return tr("表“{}”的“{}”权限", {found.at(0, 1).toText(), privilege});
    return std::nullopt;
}

// Without quotes PostgreSQL folds names to lower case, so T_Pos_VipRecord would be looked up as
// t_pos_viprecord.
std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// Turns {"SELECT", "UPDATE"} into "SELECT, UPDATE" for a GRANT.
std::string joined(const std::vector<const char*>& privileges) {
    std::string text;
    for (const char* p : privileges) text += (text.empty() ? "" : ", ") + std::string(p);
    return text;
}

}  // namespace

std::optional<std::string> ServerRights::missingInNewDatabase(sqldb::PgConnection& db) {
    if (textOf(db, "SELECT pg_catalog.has_database_privilege(pg_catalog.current_database(), 'CREATE')::int") != "1")
        return tr("数据库的“{}”权限（在其中建立模式）", {"CREATE"});
    return missingOnSchema(db, "public", "CREATE");
}

std::optional<std::string> ServerRights::missingInAccountControl(sqldb::PgConnection& db) {
    if (auto missing = missingOnSchema(db, "public", "USAGE")) return missing;
    // The tables come from the database itself, not from a fixed list, so one added to the
    // catalogue is checked without a change here. Views are not listed.
    const auto tables = db.query(
        "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
        "n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY 1");
    for (size_t r = 0; r < tables.rowCount(); ++r) {
        const std::string table = tables.at(r, 0).toText();
        // The schema version table needs only SELECT here; the other tables need all four
        // privileges.
        const bool counter = table == "tsqlrt_schema_version";
        if (auto missing =
                missingOnTable(db, table,
                               counter ? std::vector<const char*>{"SELECT"}
                                       : std::vector<const char*>(std::begin(kEveryTable), std::end(kEveryTable))))
            return missing;
    }
    if (auto missing = missingOnSequences(db)) return missing;
    if (auto missing = missingOnSchema(db, "dbo", "USAGE")) return missing;
    return missingOnFunctions(db);
}

std::optional<std::string> ServerRights::missingAtHeadOffice(sqldb::PgConnection& db) {
    for (const char* schema : {"public", "dbo"})
        if (auto missing = missingOnSchema(db, schema, "USAGE")) return missing;
    // Tables are tried in list order, so the earliest entry with a gap is the one reported.
    for (const auto& right : headOfficeTables())
        if (auto missing = missingOnTable(db, right.table, right.privileges)) return missing;
    if (auto missing = missingOnSequences(db)) return missing;
    return missingOnFunctions(db);
}

std::string ServerRights::accountControlGrants(const std::string& login) {
    // Ends each statement: for branch02 it is ` TO "branch02";` and a newline, which keeps one
    // statement to a line.
    const std::string to = " TO " + quotedName(login) + ";\n";
    // ALL TABLES, like ALL SEQUENCES and ALL FUNCTIONS, covers what exists when the statement
    // runs, not what is created later.
    return "GRANT USAGE ON SCHEMA public" + to + "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public" +
           to + "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public" + to +
           "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public" + to;
}

std::string ServerRights::headOfficeGrants(const std::string& login) {
    const std::string to = " TO " + quotedName(login) + ";\n";
    std::string text = "GRANT USAGE ON SCHEMA public, dbo" + to;
    // One GRANT for each table, as the privileges differ: T_Pos_VipRecord gives `GRANT SELECT,
    // UPDATE ON "T_Pos_VipRecord" TO "branch02";`.
    for (const auto& right : headOfficeTables())
        text += "GRANT " + joined(right.privileges) + " ON " + quotedName(right.table) + to;
    text += "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public" + to;
    text += "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public, dbo" + to;
    return text;
}

}  // namespace retailhost
