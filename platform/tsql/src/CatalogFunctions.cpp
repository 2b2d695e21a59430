// The catalogue and identity built-ins, run inside SQLite: OBJECT_ID and NEWID.

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BuiltinRuntime.h"
#include "Catalog.h"
#include "sqldb/Database.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

namespace tsql::runtime {

using sqldb::DbError;
using sqldb::Value;

namespace {}  // namespace

// Answers the number of a table, view, procedure or function, or NULL when nothing matches. Tables
// and views are looked for first; the procedure registry is asked only when they have no such
// name. The optional second argument narrows the kind.
Value fnObjectId(sqldb::Database& db, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    // Split "[cat].[schema].[name]" into parts.
    std::vector<std::string> parts(1);
    // Dots inside brackets belong to the name: "[my.db]..[t]" splits into "my.db", "" and "t".
    bool bracket = false;
    for (char c : a[0].toText()) {
        if (c == '[' && !bracket) bracket = true;
        else if (c == ']' && bracket) bracket = false;
        else if (c == '.' && !bracket) parts.emplace_back();
        else if (c != '"') parts.back() += c;
    }
    std::string name(sqldb::trimBlanks(parts.back()));
    if (name.empty()) return Value();
    // Counted from the end: "sales.dbo.orders" gives the catalogue "sales". The schema part
    // between them is not looked at.
    std::string catalog = parts.size() >= 3 ? parts[parts.size() - 3] : std::string();
    std::string wanted = a.size() > 1 && a[1].isText() ? sqldb::toUpperAscii(sqldb::trimBlanks(a[1].text())) : "";
    std::string schema = "main";
    // A leading # sends the name to the temp schema, whatever catalogue was written before it.
    if (name[0] == '#') {
        schema = "temp";
    } else if (!catalog.empty() && !sqldb::equalsIgnoreCase(catalog, "tempdb")) {
        std::optional<std::string> alias;
        // A catalogue that cannot be found makes the answer NULL, as a missing table does, and
        // does not fail the query.
        try {
            alias = db.findCatalog(catalog);
        } catch (const DbError&) {
            return Value();
        }
        if (!alias) return Value();
        schema = *alias;
    }
    std::string master = schema == "temp" ? "sqlite_temp_master" : "\"" + schema + "\".sqlite_master";
    // Through the connection's statement cache: a batch that keeps its work
    // tables asks for each of them every time it runs, and preparing the
    // question cost many times what answering it does.
    auto find = db.statements().acquire("SELECT name, type FROM " + master +
                                        " WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
    find->bind(1, Value(name));
    if (find->step()) {
        std::string type = find->column(1).toText();
        if (wanted.empty() || (wanted == "U" && type == "table") || (wanted == "V" && type == "view"))
            return Value(Catalog::objectId(schema, find->column(0).toText()));
        // A table or view of this name exists but is not of the wanted kind; the registry below is
        // not asked.
        return Value();
    }
    // Empty takes either kind, "P" skips functions and "FN" skips procedures. The number is built
    // under "proc", not "main", so the hashed text differs from that of a table with the same
    // name.
    if (schema == "main" && (wanted.empty() || wanted == "P" || wanted == "FN")) {
        auto& reg = sqldb::ProcedureRegistry::instance();
        if ((wanted != "FN" && reg.findProcedure(name)) || (wanted != "P" && reg.findFunction(name)))
            return Value(Catalog::objectId("proc", sqldb::toLowerAscii(name)));
    }
    return Value();
}

Value fnNewId(sqldb::Database&, std::span<const Value>) {
    // One generator per thread, seeded at the thread's first call, so calls on different threads
    // share no state.
    static thread_local std::mt19937_64 rng(
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto a = rng(), b = rng();
    char buf[40];
    // Laid out as a version 4 UUID: the third group begins with 4, and 0x8000 over 14 random bits
    // keeps the fourth between 8000 and BFFF. The 36 characters and their terminator fit the
    // buffer.
    std::snprintf(buf, sizeof buf, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return Value(std::string(buf));
}

}  // namespace tsql::runtime
