#include "schema/CardChanges.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "OnServer.h"
#include "sqldb/DbConnection.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

// Drawn once, when a database begins keeping the record.
std::string drawnSource() {
    std::random_device device;
    char text[40];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    return text;
}

// ---- a database file -----------------------------------------------------------------

// The one writer at a time takes the stamp after the highest under the write
// lock, so stamps follow the order of the commits. A card number changed in
// its row counts as both numbers changed.
constexpr const char* kFileRecord = R"(
CREATE TABLE IF NOT EXISTS T_Pos_CardChange (FCardId TEXT NOT NULL PRIMARY KEY, FStamp INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS T_Pos_CardChange_FStamp ON T_Pos_CardChange (FStamp);
CREATE TABLE IF NOT EXISTS T_Pos_CardChangeSource (FSource TEXT NOT NULL);
CREATE TRIGGER IF NOT EXISTS T_Pos_VipRecord_Inserted AFTER INSERT ON T_Pos_VipRecord BEGIN
  INSERT OR REPLACE INTO T_Pos_CardChange (FCardId, FStamp)
    VALUES (new.FCardId, (SELECT coalesce(max(FStamp), 0) + 1 FROM T_Pos_CardChange));
END;
CREATE TRIGGER IF NOT EXISTS T_Pos_VipRecord_Updated AFTER UPDATE ON T_Pos_VipRecord BEGIN
  INSERT OR REPLACE INTO T_Pos_CardChange (FCardId, FStamp)
    VALUES (old.FCardId, (SELECT coalesce(max(FStamp), 0) + 1 FROM T_Pos_CardChange));
  INSERT OR REPLACE INTO T_Pos_CardChange (FCardId, FStamp)
    SELECT new.FCardId, (SELECT coalesce(max(FStamp), 0) + 1 FROM T_Pos_CardChange) WHERE new.FCardId IS NOT old.FCardId;
END;
CREATE TRIGGER IF NOT EXISTS T_Pos_VipRecord_Deleted AFTER DELETE ON T_Pos_VipRecord BEGIN
  INSERT OR REPLACE INTO T_Pos_CardChange (FCardId, FStamp)
    VALUES (old.FCardId, (SELECT coalesce(max(FStamp), 0) + 1 FROM T_Pos_CardChange));
END;
)";

// The record's tables and triggers the database holds: five when it keeps it.
constexpr const char* kFileKept =
    "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('T_Pos_CardChange', "
    "'T_Pos_CardChangeSource')) OR (type = 'trigger' AND name IN ('T_Pos_VipRecord_Inserted', "
    "'T_Pos_VipRecord_Updated', 'T_Pos_VipRecord_Deleted'))";

// One statement, one snapshot: the mark (the stamp after the highest) and
// the cards at or above `since`, as the server's read gives them.
constexpr const char* kFileRead =
    "SELECT NULL, m.next, m.next, (SELECT FSource FROM T_Pos_CardChangeSource LIMIT 1), m.held FROM (SELECT "
    "coalesce(max(FStamp), 0) + 1 AS next, count(*) AS held FROM T_Pos_CardChange) m UNION ALL SELECT FCardId, "
    "FStamp, NULL, NULL, NULL FROM T_Pos_CardChange WHERE FStamp >= ?";

// ---- a server ---------------------------------------------------------------------------

// The schema that holds the cards on the server.
std::string cardsSchema(sqldb::DbConnection& db) {
    const auto rows = db.query(
        "SELECT n.nspname::text FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relname = 'T_Pos_VipRecord' AND c.relkind IN ('r', 'p') ORDER BY n.nspname = "
        "pg_catalog.current_schema() DESC LIMIT 1");
    return rows.rowCount() ? rows.at(0, 0).toText() : std::string("public");
}

std::string quotedName(const std::string& name) {
    std::string text = "\"";
    for (char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

// Each change is stamped with its transaction's id. Both functions run as
// the record's owner, so that a branch's login needs no right on the record
// beyond running them, which every login has.
std::string serverRecord(const std::string& schema) {
    const std::string s = quotedName(schema) + ".";
    return "CREATE TABLE IF NOT EXISTS " + s +
           "\"T_Pos_CardChange\" (\"FCardId\" text NOT NULL PRIMARY KEY, \"FStamp\" bigint NOT NULL);\n"
           "CREATE INDEX IF NOT EXISTS \"T_Pos_CardChange_FStamp\" ON " +
           s + "\"T_Pos_CardChange\" (\"FStamp\");\n" + "CREATE TABLE IF NOT EXISTS " + s +
           "\"T_Pos_CardChangeSource\" (\"FSource\" text NOT NULL);\n"
           "CREATE OR REPLACE FUNCTION " +
           s +
           "pos_card_changed() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
           "SET search_path = pg_catalog, pg_temp AS $body$\n"
           "BEGIN\n"
           "  IF TG_OP <> 'INSERT' THEN\n"
           "    INSERT INTO " +
           s +
           "\"T_Pos_CardChange\" (\"FCardId\", \"FStamp\") VALUES (OLD.\"FCardId\"::text, txid_current())\n"
           "      ON CONFLICT (\"FCardId\") DO UPDATE SET \"FStamp\" = EXCLUDED.\"FStamp\";\n"
           "  END IF;\n"
           "  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.\"FCardId\" IS DISTINCT FROM OLD.\"FCardId\") THEN\n"
           "    INSERT INTO " +
           s +
           "\"T_Pos_CardChange\" (\"FCardId\", \"FStamp\") VALUES (NEW.\"FCardId\"::text, txid_current())\n"
           "      ON CONFLICT (\"FCardId\") DO UPDATE SET \"FStamp\" = EXCLUDED.\"FStamp\";\n"
           "  END IF;\n"
           "  RETURN NULL;\n"
           "END\n"
           "$body$;\n"
           "DROP TRIGGER IF EXISTS \"T_Pos_VipRecord_Changed\" ON " +
           s +
           "\"T_Pos_VipRecord\";\n"
           "CREATE TRIGGER \"T_Pos_VipRecord_Changed\" AFTER INSERT OR UPDATE OR DELETE ON " +
           s + "\"T_Pos_VipRecord\" FOR EACH ROW EXECUTE FUNCTION " + s +
           "pos_card_changed();\n"
           // A truncate names no row: the record is drawn again, so that every
           // branch compares every card once more.
           "CREATE OR REPLACE FUNCTION " +
           s +
           "pos_cards_truncated() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
           "SET search_path = pg_catalog, pg_temp AS $body$\n"
           "BEGIN\n"
           "  UPDATE " +
           s +
           "\"T_Pos_CardChangeSource\" SET \"FSource\" = md5(random()::text || clock_timestamp()::text);\n"
           "  RETURN NULL;\n"
           "END\n"
           "$body$;\n"
           "DROP TRIGGER IF EXISTS \"T_Pos_VipRecord_Truncated\" ON " +
           s +
           "\"T_Pos_VipRecord\";\n"
           "CREATE TRIGGER \"T_Pos_VipRecord_Truncated\" AFTER TRUNCATE ON " +
           s + "\"T_Pos_VipRecord\" FOR EACH STATEMENT EXECUTE FUNCTION " + s +
           "pos_cards_truncated();\n"
           // One statement under the calling query's snapshot (a stable
           // function): the mark is its oldest unfinished transaction that
           // may be of this database, its next transaction id the ceiling,
           // with the rows the record holds. A transaction is of one
           // database: one the server names as another database's (a
           // session's, a prepared one's) writes no card here, and a long
           // writer elsewhere on the server (another account set, the
           // catalogue, a tool) would otherwise hold every branch's mark back
           // and have each sync compare every card changed since it began.
           // One the server no longer names is counted: it may be of this
           // database.
           // A read of its own name: the earlier read without the count
           // stays, for the branches of the earlier version that still ask it.
           "CREATE OR REPLACE FUNCTION " +
           s +
           "pos_card_changes_read(since bigint) RETURNS TABLE (card text, stamp bigint, ceiling bigint, source text, "
           "held bigint) LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $body$\n"
           "  WITH elsewhere AS (SELECT a.backend_xid::text::bigint AS xid FROM pg_stat_activity a WHERE "
           "a.backend_xid IS NOT NULL AND a.datid IS NOT NULL AND a.datid <> (SELECT oid FROM pg_database WHERE "
           "datname = current_database()) UNION ALL SELECT p.transaction::text::bigint FROM pg_prepared_xacts p "
           "WHERE p.database <> current_database())\n"
           "  SELECT NULL::text, coalesce((SELECT min(x) FROM txid_snapshot_xip(txid_current_snapshot()) x WHERE "
           "x % 4294967296 NOT IN (SELECT xid FROM elsewhere)), txid_snapshot_xmax(txid_current_snapshot())), "
           "txid_snapshot_xmax(txid_current_snapshot()), (SELECT \"FSource\" || '/' || (SELECT oid::text FROM "
           "pg_database WHERE datname = current_database()) FROM " +
           s +
           "\"T_Pos_CardChangeSource\" LIMIT 1), (SELECT count(*) FROM " +
           s +
           "\"T_Pos_CardChange\")\n"
           "  UNION ALL SELECT \"FCardId\", \"FStamp\", NULL, NULL, NULL FROM " +
           s +
           "\"T_Pos_CardChange\" WHERE \"FStamp\" >= since\n"
           "$body$;\n";
}

// On a server seven: the tables, the two triggers and their three functions.
constexpr const char* kServerKept =
    "SELECT (SELECT count(*) FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid WHERE "
    "c.relname = 'T_Pos_VipRecord' AND t.tgname IN ('T_Pos_VipRecord_Changed', 'T_Pos_VipRecord_Truncated')) + "
    "(SELECT count(*) FROM pg_catalog.pg_proc WHERE proname IN ('pos_card_changes_read', 'pos_card_changed', "
    "'pos_cards_truncated')) + (SELECT count(*) FROM "
    "pg_catalog.pg_class WHERE relname IN ('T_Pos_CardChange', 'T_Pos_CardChangeSource'))";

// 1 where the server keeps the record and its read passes over other
// databases' transactions (a record an earlier version made reads from the
// oldest transaction on the whole server, and is made again), in one look.
const std::string& serverKeptAndCurrent() {
    static const std::string text = std::string("SELECT ((") + (kServerKept + std::strlen("SELECT ")) +
                                    ") = 7 AND EXISTS (SELECT 1 FROM pg_catalog.pg_proc WHERE proname = "
                                    "'pos_card_changes_read' AND prosrc LIKE '%pg_prepared_xacts%'))::int";
    return text;
}

// The rows of a read: the mark's (card Null: the mark, the ceiling, the
// source), then a card each.
CardChanges changesOf(const sqldb::ResultSet& rows) {
    CardChanges read;
    for (size_t r = 0; r < rows.rowCount(); ++r) {
        if (!rows.at(r, 0).isNull()) {
            read.cards.push_back(rows.at(r, 0).toText());
            continue;
        }
        read.mark = rows.at(r, 1).toInteger();
        read.ceiling = rows.at(r, 2).toInteger();
        read.source = rows.at(r, 3).toText();
        read.held = rows.at(r, 4).toInteger();
    }
    return read;
}

}  // namespace

bool keepsCardChanges(sqldb::DbConnection& db) {
    const bool server = onServer(db);
    const auto made = db.query(server ? kServerKept : kFileKept);
    return made.rowCount() && made.at(0, 0).toInteger() == (server ? 7 : 5);
}

void keepCardChanges(sqldb::DbConnection& db) {
    if (onServer(db) ? db.query(serverKeptAndCurrent()).at(0, 0).toInteger() == 1 : keepsCardChanges(db)) return;
    sqldb::BatchUnit unit(db, sqldb::BatchUnit::Mode::Immediate);
    if (onServer(db)) {
        const std::string schema = quotedName(cardsSchema(db));
        db.exec(serverRecord(cardsSchema(db)));
        const sqldb::Value params[] = {sqldb::Value(drawnSource())};
        db.run("INSERT INTO " + schema +
                   ".\"T_Pos_CardChangeSource\" (\"FSource\") SELECT $1::text WHERE NOT EXISTS "
                   "(SELECT 1 FROM " +
                   schema + ".\"T_Pos_CardChangeSource\")",
               params);
    } else {
        db.exec(kFileRecord);
        const sqldb::Value params[] = {sqldb::Value(drawnSource())};
        db.run(
            "INSERT INTO T_Pos_CardChangeSource (FSource) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM "
            "T_Pos_CardChangeSource)",
            params);
    }
    unit.commit();
}

std::optional<CardChanges> readCardChanges(sqldb::DbConnection& db, std::optional<int64_t> since) {
    if (!keepsCardChanges(db)) return std::nullopt;
    const sqldb::Value from[] = {sqldb::Value(since.value_or(std::numeric_limits<int64_t>::max()))};
    if (!onServer(db)) return changesOf(db.query(kFileRead, from));
    return changesOf(db.query(
        "SELECT card, stamp, ceiling, source, held FROM " + quotedName(cardsSchema(db)) +
            ".pos_card_changes_read($1::bigint)",
        from));
}

}  // namespace schema
