#include "RuntimeFunctions.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BuiltinFunctions.h"
#include "Catalog.h"
#include "Conversions.h"
#include "RuntimeArguments.h"
#include "SqliteRuntime.h"
#include "StoredColumns.h"
#include "TypeCodes.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/SqliteValues.h"
#include "sqldb/StoredValue.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;
using sqldb::Value;

void runBody(sqlite3_context* ctx, int argc, sqlite3_value** argv, RuntimeBody body) {
    auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
    Value local[8];
    std::vector<Value> many;
    std::span<const Value> args;
    if (argc <= 8) {
        for (int i = 0; i < argc; ++i) local[i] = sqldb::readValue(argv[i]);
        args = std::span<const Value>(local, static_cast<std::size_t>(argc));
    } else {
        for (int i = 0; i < argc; ++i) many.push_back(sqldb::readValue(argv[i]));
        args = many;
    }
    try {
        sqldb::resultValue(ctx, body(*db, args));
    } catch (const DbError& e) {
        db->setPendingError(e);
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

namespace {

using runtime::anyNull;
using runtime::textOf;

// ---- operators: arithmetic on values whose type shows only at run time ----

Value fnNum(sqldb::Database&, std::span<const Value> a) { return toNumber(a[0]); }

Value fnAdd(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    if (a[0].isText() && a[1].isText()) return Value(a[0].text() + a[1].text());
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    if (x.isInteger() && y.isInteger()) {
        long long r;
        if (!__builtin_add_overflow(x.integer(), y.integer(), &r)) return Value(static_cast<std::int64_t>(r));
    }
    return Value(x.toReal() + y.toReal());
}

DbError divideByZero() { return DbError(ErrorCode::DivideByZero, "Divide by zero error encountered.", 8134); }

Value fnDiv(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    long long mode = a[2].toInteger();
    if (y.toReal() == 0) throw divideByZero();
    bool integer = mode == 1 || (mode == 2 && x.isInteger() && y.isInteger());
    if (integer) {
        long long xi = x.isInteger() ? x.integer() : static_cast<long long>(x.real());
        long long yi = y.isInteger() ? y.integer() : static_cast<long long>(y.real());
        if (yi == 0) throw divideByZero();
        if (yi == -1 && xi == std::numeric_limits<long long>::min())
            throw DbError(ErrorCode::Conversion, "Arithmetic overflow error converting expression to data type bigint.",
                          8115);
        return Value(static_cast<std::int64_t>(xi / yi));
    }
    return Value(x.toReal() / y.toReal());
}

// The id OBJECT_ID answers for a table or view of the main schema, from the
// name the schema holds: the system views number every object they list
// without looking each one up again.
void objectKeyEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, Catalog::objectId("main", std::string(sqliteText(argv[0]))));
}

// tsql_div(x, y, mode) runs for every row of decimal arithmetic, so a
// division of two numbers as SQLite holds them is answered from them
// directly; text, whole-number division and a zero divisor go to fnDiv.
void divEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int tx = sqlite3_value_type(argv[0]);
    const int ty = sqlite3_value_type(argv[1]);
    if (tx == SQLITE_NULL || ty == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool numbers = (tx == SQLITE_INTEGER || tx == SQLITE_FLOAT) && (ty == SQLITE_INTEGER || ty == SQLITE_FLOAT);
    const sqlite3_int64 mode = sqlite3_value_int64(argv[2]);
    const bool whole = mode == 1 || (mode == 2 && tx == SQLITE_INTEGER && ty == SQLITE_INTEGER);
    if (numbers && !whole && sqlite3_value_type(argv[2]) == SQLITE_INTEGER) {
        const double y = sqlite3_value_double(argv[1]);
        if (y != 0) {
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / y);
            return;
        }
    }
    runBody(ctx, argc, argv, fnDiv);
}

Value fnMod(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    if (y.toReal() == 0) throw divideByZero();
    if (x.isInteger() && y.isInteger()) {
        // The smallest integer by -1 would trap: every remainder by -1 is 0.
        if (y.integer() == -1) return Value(std::int64_t{0});
        return Value(static_cast<std::int64_t>(x.integer() % y.integer()));
    }
    return Value(std::fmod(x.toReal(), y.toReal()));
}

Value fnError(sqldb::Database&, std::span<const Value> a) {
    long long code = a[0].toInteger();
    if (code == 512)
        throw DbError(ErrorCode::Other,
                      "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, "
                      "<, <= , >, >= or when the subquery is used as an expression.",
                      512);
    throw DbError(ErrorCode::Other, "error " + std::to_string(code), static_cast<int>(code));
}

// tsql_at_scale(value, scale): a decimal result of arithmetic at its scale:
// only the binary rest of the double goes (the exact result has no more
// places than the scale). It runs for every row of decimal arithmetic, so it
// reads SQLite's values directly; other values pass unchanged.
void atScaleEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    static const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double x = sqlite3_value_double(argv[0]);
    const sqlite3_int64 scale = sqlite3_value_int64(argv[1]);
    const double p = scale >= 0 && scale <= 22 ? kPowersOfTen[scale] : std::pow(10.0, static_cast<double>(scale));
    const double scaled = x * p;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15) {
        sqlite3_result_double(ctx, x);
        return;
    }
    const double r = std::round(scaled) / p;
    sqlite3_result_double(ctx, r == 0 ? 0.0 : r);
}

// ---- conversions ------------------------------------------------------------

// A type-name argument: the last few names parsed are kept by the thread,
// since a statement run once per row (an insert of one row's values, again
// and again) would parse its names at every run. Answered by value: the next
// name parsed may take the place of this one.
TypeInfo typeArg(sqlite3_value* spec) {
    // The type as the statement's whole number (TypeCodes.h), read as it stands.
    if (sqlite3_value_type(spec) == SQLITE_INTEGER) return typeOfCode(sqlite3_value_int64(spec));
    const std::string_view name = sqliteText(spec);
    // A value's type unknown (a parameter's, a NULL's) is asked on its own:
    // in the few names kept it would push out the types it is cast to.
    if (name.empty()) {
        static thread_local const TypeInfo unknown = sqldb::parseTypeName({});
        return unknown;
    }
    struct Parsed {
        std::string name;
        TypeInfo type;
    };
    static thread_local std::array<Parsed, 8> recent;
    static thread_local std::size_t next = 0;
    for (const Parsed& p : recent)
        if (!p.name.empty() && p.name == name) return p.type;
    Parsed& slot = recent[next++ % recent.size()];
    slot.name.assign(name);
    slot.type = sqldb::parseTypeName(name);
    return slot.type;
}

// A stored date into text in a canonical style (what a report converts every
// row's date with): the text is the first characters of the stored one, which
// the general conversion would read digit by digit and write back unchanged.
// Answers false, having answered nothing, for anything else.
bool storedDateAsText(sqlite3_context* ctx, sqlite3_value* value, const TypeInfo& from, const TypeInfo& to, int style) {
    if (!from.isDateTime() || !to.isText() || sqlite3_value_type(value) != SQLITE_TEXT) return false;
    std::size_t length = 0;
    switch (style) {
        case 23: length = 10; break;
        case 20:
        case 120: length = 19; break;
        case 21:
        case 121:
        case 25: length = 23; break;
        default: return false;
    }
    const std::string_view text = sqliteText(value);
    if (!sqldb::isCanonicalDateTime(text)) return false;
    if (to.size > 0 && length > static_cast<std::size_t>(to.size)) length = static_cast<std::size_t>(to.size);
    sqlite3_result_text(ctx, text.data(), static_cast<int>(length), SQLITE_TRANSIENT);
    return true;
}

// The casts that a value written into a number column takes most often,
// answered from SQLite's value as convertValue would answer them: a whole
// number into a whole-number type that holds it or into a decimal, a double
// into a decimal (rounded to its scale). False, having answered nothing,
// for anything else.
bool castsAsItStands(sqlite3_context* ctx, sqlite3_value* value, const TypeInfo& from, const TypeInfo& to) {
    if (from.isDateTime()) return false;
    const int type = sqlite3_value_type(value);
    switch (to.type) {
        case ColumnType::Decimal:
        case ColumnType::Money: {
            const int scale = to.type == ColumnType::Money ? 4 : to.scale;
            if (type == SQLITE_INTEGER && scale >= 0) {
                sqlite3_result_value(ctx, value);
                return true;
            }
            if (type != SQLITE_FLOAT) return false;
            sqlite3_result_double(ctx, roundDecimal(sqlite3_value_double(value), scale));
            return true;
        }
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt: {
            if (type != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_value_int64(value);
            const bool fits = to.type == ColumnType::BigInt     ? true
                              : to.type == ColumnType::Integer  ? v >= -2147483648LL && v <= 2147483647LL
                              : to.type == ColumnType::SmallInt ? v >= -32768 && v <= 32767
                                                                : v >= 0 && v <= 255;
            if (!fits) return false;
            sqlite3_result_value(ctx, value);
            return true;
        }
        default: return false;
    }
}

// tsql_cast(value, from type, to type, style).
void castEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const TypeInfo from = typeArg(argv[1]);
        const TypeInfo to = typeArg(argv[2]);
        if (castsAsItStands(ctx, argv[0], from, to)) return;
        const int style = sqlite3_value_int(argv[3]);
        if (storedDateAsText(ctx, argv[0], from, to, style)) return;
        sqldb::resultValue(ctx, convertValue(sqldb::readValue(argv[0]), from, to, style));
    } catch (const DbError& e) {
        db->setPendingError(e);
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

Value fnDate(sqldb::Database&, std::span<const Value> a) {
    int style = a.size() > 1 ? static_cast<int>(a[1].toInteger()) : -1;
    return toDate(a[0], style);
}

// tsql_date(value[, style]) wraps every date a statement compares or writes,
// often once per row: a date already in the stored shape, on a tick of
// datetime, is its own answer (its style only tells how to read other
// shapes). Anything else goes to fnDate.
void dateEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Milliseconds ending in 0, 3 or 7 are on a tick (see roundToDatetime).
        const auto d = canonicalDateOf(sqliteText(argv[0]));
        const int unit = d ? d->millisecond % 10 : 1;
        if (unit == 0 || unit == 3 || unit == 7) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
    }
    runBody(ctx, argc, argv, fnDate);
}

Value fnLike(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    std::string s = textOf(a[0]), p = textOf(a[1]);
    char escape = a.size() > 2 && a[2].isText() && !a[2].text().empty() ? a[2].text()[0] : '\0';
    return Value(std::int64_t{likeMatch(s.c_str(), p.c_str(), escape) ? 1 : 0});
}

// Whether a text of SQLite's may hold what a column refuses: a byte beyond
// ASCII (a character GBK may lack, or a control character of its own) or
// an ASCII control character.
bool mayBeRefused(sqlite3_value* value) {
    // Read as the bytes they are: sqlite3_value_text would copy a text to
    // end it with a NUL.
    const auto* text = static_cast<const unsigned char*>(sqlite3_value_blob(value));
    const int bytes = sqlite3_value_bytes(value);
    for (int i = 0; i < bytes; ++i)
        if (text[i] >= 0x7F || text[i] < 0x20) return true;
    return false;
}

// A refusal made inside a function of the statement: told to the engine,
// which raises it as it stands, and to SQLite, which stops the statement.
void refuseInStatement(sqlite3_context* ctx, const DbError& e) {
    static_cast<sqldb::Database*>(sqlite3_user_data(ctx))->setPendingError(e);
    sqlite3_result_error(ctx, e.message().c_str(), -1);
}

// The column a call checks against, by the number the statement carries.
const sqldb::StoredColumn& checkedColumn(sqlite3_value* number) {
    const auto* column = storedColumnByNumber(sqlite3_value_int(number));
    if (!column) throw DbError(ErrorCode::Other, "The statement names a column the engine does not know.");
    return *column;
}

// tsql_fit(value, length, unicode [, column]): the value a text column of
// that declared length stores, or error 8152; with the column's number
// (StoredColumns.h), a text the column cannot hold (too long, a character
// GBK lacks for a column that is not unicode, a control character) is
// refused naming its field. Written against SQLite's values directly: it
// runs for every text written into a sized column.
void fitEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    int type = sqlite3_value_type(value);
    auto size = sqlite3_value_int64(argv[1]);
    const bool unicode = sqlite3_value_int(argv[2]) != 0;
    const bool named = argc == 4;
    if (type == SQLITE_NULL || type == SQLITE_BLOB ||
        (sqlite3_value_bytes(value) <= size && (!named || type != SQLITE_TEXT || !mayBeRefused(value)))) {
        sqlite3_result_value(ctx, value);
        return;
    }
    try {
        TypeInfo column = TypeInfo::text(static_cast<int>(size), unicode);
        const Value given = sqldb::readValue(value);
        if (named) sqldb::checkStoredValue(given, checkedColumn(argv[3]));
        Value fitted = fitToColumn(given, column);
        sqldb::resultValue(ctx, fitted);
    } catch (const DbError& e) {
        refuseInStatement(ctx, e);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The full check of tsql_check, for a value not taken at once: refused
// naming the field, or returned as it stands.
void checkFully(sqlite3_context* ctx, sqlite3_value* value, const sqldb::StoredColumn* kept) {
    try {
        if (!kept) throw DbError(ErrorCode::Other, "The statement names a column the engine does not know.");
        const sqldb::StoredColumn& column = *kept;
        if (column.type.isDateTime() && sqlite3_value_type(value) == SQLITE_TEXT &&
            sqldb::quicklyHoldsDate(std::string_view(static_cast<const char*>(sqlite3_value_blob(value)),
                                                     static_cast<std::size_t>(sqlite3_value_bytes(value))),
                                    column)) {
            sqlite3_result_value(ctx, value);
            return;
        }
        Value given = sqldb::readValue(value);
        if (column.type.isDateTime() && given.isText()) {
            try {
                given = toDate(given);
            } catch (const DbError&) {
                sqldb::checkStoredValue(given, column);
                throw;
            }
        }
        sqldb::checkStoredValue(given, column);
        sqlite3_result_value(ctx, value);
    } catch (const DbError& e) {
        refuseInStatement(ctx, e);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// tsql_check(value, column): a value SQL computed for a column of numbers or
// dates, by the column's number (StoredColumns.h), as it stands, or refused
// naming the field when the column cannot hold it. A text meant for a date
// is read as the column would read it; one that is no date is refused
// before its conversion fails. A number the column plainly holds, as nearly
// every one is, passes without a copy of SQLite's value.
void checkEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    const sqldb::StoredColumn* column = storedColumnByNumber(sqlite3_value_int(argv[1]));
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL: sqlite3_result_null(ctx); return;
        case SQLITE_INTEGER:
            if (const auto n = sqlite3_value_int64(value);
                column && sqldb::quicklyHolds(static_cast<double>(n), *column)) {
                sqlite3_result_int64(ctx, n);
                return;
            }
            break;
        case SQLITE_FLOAT:
            if (const double d = sqlite3_value_double(value); column && sqldb::quicklyHolds(d, *column)) {
                sqlite3_result_double(ctx, d);
                return;
            }
            break;
        default: break;
    }
    checkFully(ctx, value, column);
}

// tsql_code(value, column, lookup): a code SQL computed for a code column,
// by the column's number (StoredColumns.h), as it stands, or refused naming
// the field when the column cannot hold it or the table of its codes lacks
// it (`lookup` finds the code, bound to its one parameter). Asked row by
// row: the codes are read as the statement runs.
void codeEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        const sqldb::StoredColumn& column = checkedColumn(argv[1]);
        const Value given = sqldb::readValue(value);
        sqldb::checkStoredValue(given, column);
        auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
        auto lookup = db->statements().acquire(sqliteText(argv[2]));
        lookup->bind(1, given);
        const bool held = lookup->step();
        lookup->reset();
        if (!held) sqldb::refuseCode(given, column);
        sqlite3_result_value(ctx, value);
    } catch (const DbError& e) {
        refuseInStatement(ctx, e);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The records one run of a statement found for a reference column: its rows
// name the same few records again and again (a bill's items, its unit and
// warehouse), each looked up once. Nothing changes them within the run but
// the statement itself, which writes another table.
struct FoundRecords {
    std::unordered_set<std::int64_t> numbers;
    std::unordered_set<std::string> texts;
};

bool sameReference(const Value& given, sqlite3_value* held) {
    if (sqlite3_value_type(held) == SQLITE_NULL) return false;
    const Value other = sqldb::readValue(held);
    if (given.isInteger() && other.isInteger()) return given.integer() == other.integer();
    return sqldb::equalsIgnoreCase(sqldb::trimBlanks(given.toText()), sqldb::trimBlanks(other.toText()));
}

// tsql_ref(value, column, lookup [, held]): the value of a column that refers
// to another record (its note's reference), by the column's number
// (StoredColumns.h), as it stands where it names no record, equals `held`
// (what the row an UPDATE writes holds: no new choice) or names a record
// `lookup` finds (bound to its one parameter, inside the statement's own
// transaction); else refused naming the field, unless the connection takes
// what it writes as it stands (DbConnection::CopiedAsHeld).
void referenceEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    const int type = sqlite3_value_type(value);
    auto* found = static_cast<FoundRecords*>(sqlite3_get_auxdata(ctx, 2));
    if (type == SQLITE_NULL ||
        (type == SQLITE_INTEGER &&
         (sqlite3_value_int64(value) == 0 || (found && found->numbers.count(sqlite3_value_int64(value)))))) {
        sqlite3_result_value(ctx, value);
        return;
    }
    try {
        const sqldb::StoredColumn& column = checkedColumn(argv[1]);
        const Value given = sqldb::readValue(value);
        const std::string text = given.isInteger() ? std::string() : std::string(sqldb::trimBlanks(given.toText()));
        if (sqldb::namesNoRecord(given, column) || (argc == 4 && sameReference(given, argv[3])) ||
            (found && !given.isInteger() && found->texts.count(sqldb::toLowerAscii(text)))) {
            sqlite3_result_value(ctx, value);
            return;
        }
        auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
        auto lookup = db->statements().acquire(sqliteText(argv[2]));
        lookup->bind(1, given);
        const bool there = lookup->step();
        lookup->reset();
        if (!there) {
            if (!db->copiedAsHeld()) sqldb::refuseCode(given, column);
        } else {
            // Kept with the statement's lookup text, for the rest of the run.
            FoundRecords* kept = found;
            std::unique_ptr<FoundRecords> made;
            if (!kept) kept = (made = std::make_unique<FoundRecords>()).get();
            if (given.isInteger()) kept->numbers.insert(given.integer());
            else kept->texts.insert(sqldb::toLowerAscii(text));
            if (made)
                sqlite3_set_auxdata(ctx, 2, made.release(), [](void* p) { delete static_cast<FoundRecords*>(p); });
        }
        sqlite3_result_value(ctx, value);
    } catch (const DbError& e) {
        refuseInStatement(ctx, e);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// tsql_refused(value, column): the value of a reference column whose record
// the statement did not find (gone, or disabled since it was chosen), or of a
// unique column that another row holds: refused naming the field, unless the
// connection takes what it writes as it stands (DbConnection::CopiedAsHeld),
// when it is stored as given.
void refusedEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
    if (db->copiedAsHeld()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    try {
        sqldb::refuseCode(sqldb::readValue(argv[0]), checkedColumn(argv[1]));
    } catch (const DbError& e) {
        refuseInStatement(ctx, e);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The functions that operators, conversions and checks become in the
// generated SQL. The built-in functions of T-SQL have theirs in their rows
// of the built-in function table.
const struct {
    const char* name;
    int arity;
    SqliteEntry entry;
    bool deterministic = true;  // false: reads the database (the codes)
} kHelpers[] = {
    {"tsql_num", 1, sqliteEntry<fnNum>},
    {"tsql_add", 2, sqliteEntry<fnAdd>},
    {"tsql_div", 3, divEntry},
    {"tsql_mod", 2, sqliteEntry<fnMod>},
    {"tsql_error", 1, sqliteEntry<fnError>},
    {"tsql_at_scale", 2, atScaleEntry},
    {"tsql_cast", 4, castEntry},
    {"tsql_date", 1, dateEntry},
    {"tsql_date", 2, dateEntry},
    {"tsql_like", 2, sqliteEntry<fnLike>},
    {"tsql_like", 3, sqliteEntry<fnLike>},
    {"tsql_fit", 3, fitEntry},
    {"tsql_fit", 4, fitEntry},
    {"tsql_check", 2, checkEntry},
    {"tsql_object_key", 1, objectKeyEntry},
    {"tsql_code", 3, codeEntry, false},
    {"tsql_refused", 2, refusedEntry, false},
    {"tsql_ref", 3, referenceEntry, false},
    {"tsql_ref", 4, referenceEntry, false},
};

}  // namespace

bool likeMatch(const char* s, const char* p, char escape) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    while (*p) {
        if (escape && *p == escape && p[1]) {
            if (fold(static_cast<unsigned char>(*s)) != fold(static_cast<unsigned char>(p[1])) || !*s) return false;
            ++s;
            p += 2;
            continue;
        }
        if (*p == '%') {
            while (*p == '%') ++p;
            if (!*p) return true;
            for (const char* t = s;; ++t) {
                if (likeMatch(t, p, escape)) return true;
                if (!*t) return false;
            }
        }
        if (!*s) return false;
        // One character of the text (a whole UTF-8 sequence).
        const char* next = s + 1;
        while (*next && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
        if (*p == '_') {
            s = next;
            ++p;
            continue;
        }
        if (*p == '[') {
            const char* q = p + 1;
            bool negate = *q == '^';
            if (negate) ++q;
            bool matched = false;
            unsigned char c = fold(static_cast<unsigned char>(*s));
            while (*q && *q != ']') {
                unsigned char lo = fold(static_cast<unsigned char>(*q));
                if (q[1] == '-' && q[2] && q[2] != ']') {
                    unsigned char hi = fold(static_cast<unsigned char>(q[2]));
                    if (c >= lo && c <= hi) matched = true;
                    q += 3;
                } else {
                    if (c == lo) matched = true;
                    ++q;
                }
            }
            if (!*q) {  // no closing bracket: a literal '['
                if (*s != '[') return false;
                s = next;
                ++p;
                continue;
            }
            if (matched == negate) return false;
            s = next;
            p = q + 1;
            continue;
        }
        // Compare the whole character.
        const char* pn = p + 1;
        while (*pn && (static_cast<unsigned char>(*pn) & 0xC0) == 0x80) ++pn;
        if (pn - p != next - s) return false;
        for (const char *x = s, *y = p; x < next; ++x, ++y)
            if (fold(static_cast<unsigned char>(*x)) != fold(static_cast<unsigned char>(*y))) return false;
        s = next;
        p = pn;
    }
    return *s == '\0';
}

void installRuntimeFunctions(sqldb::Database& db) {
    for (const auto& h : kHelpers)
        sqlite3_create_function_v2(db.handle(), h.name, h.arity,
                                   SQLITE_UTF8 | (h.deterministic ? SQLITE_DETERMINISTIC : 0), &db, h.entry, nullptr,
                                   nullptr, nullptr);
    std::vector<const char*> installed;
    for (const auto& f : builtinFunctions()) {
        const auto& form = f.sqlite;
        if (!form.runtime) continue;
        bool seen = false;
        for (const char* n : installed) seen = seen || std::strcmp(n, form.function) == 0;
        if (seen) continue;
        installed.push_back(form.function);
        int flags = SQLITE_UTF8 | (form.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db.handle(), form.function, -1, flags, &db, form.runtime, nullptr, nullptr, nullptr);
    }
}

}  // namespace tsql
