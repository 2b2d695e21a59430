/*
 * Holds one table of the T-SQL functions the engine knows, each row giving a function's argument
 * limits, its result type and how SQLite and PostgreSQL are each made to run it. Small constexpr
 * helpers build the two dialect columns: a call goes to a function the database has itself, to one
 * of the engine's own tsql_ functions, or to a generator that writes the SQL. On SQLite the
 * engine's functions are C++ bodies reached through an entry pointer; on PostgreSQL they are
 * server functions, so only the name is kept. Lookups by name and walks over the whole table both
 * read this constant data.
 */
#include "BuiltinFunctions.h"

#include <algorithm>

#include "BuiltinRuntime.h"
#include "PgBuiltinCalls.h"
#include "SqliteBuiltinCalls.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::TypeInfo;

namespace {

using Types = std::span<const TypeInfo>;

// ---- result types ----------------------------------------------------------

TypeInfo intResult(Types) { return TypeInfo::of(ColumnType::Integer); }
// The result is a float whatever number type goes in. PI uses this too and takes no arguments, so
// the span must not be indexed here.
TypeInfo floatResult(Types) { return TypeInfo::of(ColumnType::Float); }
// Size 0 sets no length: how long REPLICATE, SPACE, STUFF and STR come out depends on argument
// values, which the types do not tell.
TypeInfo textResult(Types) { return TypeInfo::text(0); }
TypeInfo charResult(Types) { return TypeInfo::text(1); }
// Differs from charResult only in the Unicode flag. CHAR and NCHAR call the same database
// function, so this flag is all that tells their rows' results apart.
TypeInfo ncharResult(Types) { return TypeInfo::text(1, true); }
// A GUID as text takes 36 characters: 32 hex digits and four hyphens.
TypeInfo guidResult(Types) { return TypeInfo::text(36); }
// REPLACE: a text as long as it comes out, Unicode as the first argument.
TypeInfo unicodeOfFirst(Types a) { return TypeInfo::text(0, a[0].unicode); }
// LEFT, SUBSTRING: no longer than the first argument.
TypeInfo partOfFirst(Types a) { return TypeInfo::text(a[0].isText() ? a[0].size : 0, a[0].unicode); }
// LTRIM, UPPER ...: the first argument's type; a number made text takes 30 characters.
TypeInfo textOfFirst(Types a) { return a[0].isText() ? a[0] : TypeInfo::text(30); }
// ABS, ROUND ...: the first argument's type; a text read as a number is a float.
TypeInfo numberOfFirst(Types a) { return a[0].isText() ? TypeInfo::of(ColumnType::Float) : a[0]; }
// FLOOR and CEILING keep the argument's type but lose its decimals: a decimal with scale 4 comes
// back as a decimal with scale 0 and its other fields unchanged. A text argument has already
// become a float in numberOfFirst, so it stays a float. Reads the first argument, so a row using
// this needs at least one.
TypeInfo wholeNumberOfFirst(Types a) {
    TypeInfo t = numberOfFirst(a);
    if (t.type == ColumnType::Decimal) t.scale = 0;
    return t;
}

// ---- how the SQLite dialect writes a call -------------------------------------

constexpr SqliteForm sqliteOwn(const char* function) { return {function}; }

// The body is a template argument, so each one gets its own sqliteEntry instance whose address is
// fixed at compile time and can stand in the constant table. Pass false for deterministic when
// equal arguments can give different answers, as NEWID does.
template <RuntimeBody Body>
constexpr SqliteForm engine(const char* function, bool deterministic = true) {
    return {function, sqliteEntry<Body>, deterministic};
}

// For calls that need more than a name and an argument list. The function and its entry may be
// left out when the SQL written needs no engine function, as for COALESCE; DATEADD passes both,
// since its SQL relies on tsql_dateadd. Taking the parameter's type from the field keeps the two
// in step.
constexpr SqliteForm generated(decltype(SqliteForm::generate) generate, const char* function = nullptr,
                               SqliteEntry runtime = nullptr, bool deterministic = true) {
    // The values are matched to SqliteForm's fields by position, so a change in the order of those
    // fields must be repeated here.
    return {function, runtime, deterministic, generate};
}

// Wraps either kind of form, since it works on a copy and changes one flag: LTRIM and RTRIM pass
// SQLite's own function, TRIM the engine's. UPPER and LOWER go without it.
constexpr SqliteForm keepingCompare(SqliteForm form) {
    form.keepsTextCompare = true;
    return form;
}

// ---- how the PostgreSQL dialect writes a call ---------------------------------

constexpr PgForm pgOwn(const char* function) { return {function}; }
// The server twin of an engine body: same name, arguments and result.
constexpr PgForm serverTwin(const char* function) { return {function}; }
// Has no entry pointer or deterministic flag, unlike its SQLite counterpart, because the function
// named here lives on the server, where the SQL of postgresRuntimeSql() creates it.
constexpr PgForm pgGenerated(decltype(PgForm::generate) generate, const char* function = nullptr) {
    return {function, generate};
}

using namespace runtime;
namespace calls = sqlitecalls;

// The two numbers are the fewest and most arguments, not counting a leading date part:
// DATEADD(day, 1, d) has 2, and the true marks such rows. The string of argument kinds may be
// shorter than the argument list, as REPLACE's "T" for three. A row with a null result function
// has a generator in both dialects. Apart from pgcalls::now, the PostgreSQL column uses the
// generators of sqlitecalls, so changing one affects both databases. Names can differ by dialect:
// LOG10 is "log" on PostgreSQL, whose one-argument log is base ten.
const BuiltinFunction kBuiltins[] = {
    // aggregates
    {"count", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"count_big", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"sum", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"avg", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"min", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"max", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"stdev", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    {"var", 1, 1, "A", nullptr, false, generated(calls::aggregate), pgGenerated(calls::aggregate)},
    // NULL
    {"isnull", 2, 2, "A", nullptr, false, generated(calls::isNull), pgGenerated(calls::isNull)},
    {"coalesce", 2, 255, "A", nullptr, false, generated(calls::coalesce), pgGenerated(calls::coalesce)},
    {"nullif", 2, 2, "A", nullptr, false, generated(calls::nullIf), pgGenerated(calls::nullIf)},
    // dates
    {"getdate", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false),
     pgGenerated(pgcalls::now, "tsql_getdate")},
    {"sysdatetime", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false),
     pgGenerated(pgcalls::now, "tsql_getdate")},
    {"getutcdate", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false),
     pgGenerated(pgcalls::now, "tsql_getdate")},
    {"current_timestamp", 0, 0, "", nullptr, false,
     generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false), pgGenerated(pgcalls::now, "tsql_getdate")},
    {"dateadd", 2, 2, "ND", nullptr, true, generated(calls::datePartCall, "tsql_dateadd", sqliteEntry<fnDateAdd>),
     pgGenerated(calls::datePartCall, "tsql_dateadd")},
    {"datediff", 2, 2, "D", nullptr, true, generated(calls::datePartCall, "tsql_datediff", sqliteEntry<fnDateDiff>),
     pgGenerated(calls::datePartCall, "tsql_datediff")},
    {"datepart", 1, 1, "D", nullptr, true, generated(calls::datePartCall, "tsql_datepart", datePartEntry),
     pgGenerated(calls::datePartCall, "tsql_datepart")},
    {"datename", 1, 1, "D", nullptr, true, generated(calls::datePartCall, "tsql_datename", sqliteEntry<fnDateName>),
     pgGenerated(calls::datePartCall, "tsql_datename")},
    {"year", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", datePartEntry),
     pgGenerated(calls::partOfDate, "tsql_datepart")},
    {"month", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", datePartEntry),
     pgGenerated(calls::partOfDate, "tsql_datepart")},
    {"day", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", datePartEntry),
     pgGenerated(calls::partOfDate, "tsql_datepart")},
    {"isdate", 1, 1, "A", intResult, false, engine<fnIsDate>("tsql_isdate"), serverTwin("tsql_isdate")},
    // text
    {"len", 1, 1, "T", nullptr, false, generated(calls::textLength, "tsql_len", sqliteEntry<fnLen>),
     pgGenerated(calls::textLength, "tsql_len")},
    {"datalength", 1, 1, "T", nullptr, false,
     generated(calls::textLength, "tsql_datalength", sqliteEntry<fnDataLength>),
     pgGenerated(calls::textLength, "tsql_datalength")},
    {"left", 2, 2, "TN", partOfFirst, false, engine<fnLeft>("tsql_left"), serverTwin("tsql_left")},
    {"right", 2, 2, "TN", partOfFirst, false, engine<fnRight>("tsql_right"), serverTwin("tsql_right")},
    {"substring", 3, 3, "TNN", partOfFirst, false, engine<fnSubstring>("tsql_substring"), serverTwin("tsql_substring")},
    {"charindex", 2, 3, "TTN", intResult, false, engine<fnCharIndex>("tsql_charindex"), serverTwin("tsql_charindex")},
    {"ltrim", 1, 1, "T", textOfFirst, false, keepingCompare(sqliteOwn("ltrim")), pgOwn("ltrim")},
    {"rtrim", 1, 1, "T", textOfFirst, false, keepingCompare(sqliteOwn("rtrim")), pgOwn("rtrim")},
    {"trim", 1, 1, "T", textOfFirst, false, keepingCompare(engine<fnTrim>("tsql_trim")), serverTwin("tsql_trim")},
    {"upper", 1, 1, "T", textOfFirst, false, sqliteOwn("upper"), pgOwn("upper")},
    {"lower", 1, 1, "T", textOfFirst, false, sqliteOwn("lower"), pgOwn("lower")},
    {"reverse", 1, 1, "T", textOfFirst, false, engine<fnReverse>("tsql_reverse"), serverTwin("tsql_reverse")},
    {"replace", 3, 3, "T", unicodeOfFirst, false, engine<fnReplace>("tsql_replace"), serverTwin("tsql_replace")},
    {"replicate", 2, 2, "TN", textResult, false, engine<fnReplicate>("tsql_replicate"), serverTwin("tsql_replicate")},
    {"space", 1, 1, "N", textResult, false, engine<fnSpace>("tsql_space"), serverTwin("tsql_space")},
    {"stuff", 4, 4, "TNNT", textResult, false, engine<fnStuff>("tsql_stuff"), serverTwin("tsql_stuff")},
    {"str", 1, 3, "N", textResult, false, engine<fnStr>("tsql_str"), serverTwin("tsql_str")},
    {"char", 1, 1, "I", charResult, false, sqliteOwn("char"), pgOwn("chr")},
    {"nchar", 1, 1, "I", ncharResult, false, sqliteOwn("char"), pgOwn("chr")},
    {"ascii", 1, 1, "T", intResult, false, sqliteOwn("unicode"), pgOwn("ascii")},
    {"unicode", 1, 1, "T", intResult, false, sqliteOwn("unicode"), pgOwn("ascii")},
    // numbers
    {"abs", 1, 1, "N", numberOfFirst, false, sqliteOwn("abs"), pgOwn("abs")},
    {"floor", 1, 1, "N", wholeNumberOfFirst, false, engine<fnFloor>("tsql_floor"), serverTwin("tsql_floor")},
    {"ceiling", 1, 1, "N", wholeNumberOfFirst, false, engine<fnCeiling>("tsql_ceiling"), serverTwin("tsql_ceiling")},
    {"sign", 1, 1, "N", numberOfFirst, false, engine<fnSign>("tsql_sign"), serverTwin("tsql_sign")},
    {"round", 2, 3, "N", numberOfFirst, false, engine<fnRound>("tsql_round"), serverTwin("tsql_round")},
    {"power", 2, 2, "N", floatResult, false, sqliteOwn("pow"), pgOwn("power")},
    {"sqrt", 1, 1, "N", floatResult, false, sqliteOwn("sqrt"), pgOwn("sqrt")},
    {"exp", 1, 1, "N", floatResult, false, sqliteOwn("exp"), pgOwn("exp")},
    {"log10", 1, 1, "N", floatResult, false, sqliteOwn("log10"), pgOwn("log")},
    {"pi", 0, 0, "", floatResult, false, sqliteOwn("pi"), pgOwn("pi")},
    {"square", 1, 1, "N", nullptr, false, generated(calls::square), pgGenerated(calls::square)},
    {"rand", 0, 1, "N", nullptr, false, generated(calls::random), pgGenerated(calls::random)},
    {"log", 1, 2, "N", nullptr, false, generated(calls::logarithm), pgGenerated(calls::logarithm)},
    {"isnumeric", 1, 1, "A", intResult, false, engine<fnIsNumeric>("tsql_isnumeric"), serverTwin("tsql_isnumeric")},
    // catalogue and session
    {"object_id", 1, 2, "T", intResult, false,
     generated(calls::objectId, "tsql_object_id", sqliteEntry<fnObjectId>, false),
     pgGenerated(calls::objectId, "tsql_object_id")},
    {"newid", 0, 0, "", guidResult, false, engine<fnNewId>("tsql_newid", false), serverTwin("tsql_newid")},
    {"scope_identity", 0, 0, "", nullptr, false, generated(calls::identity), pgGenerated(calls::identity)},
    {"ident_current", 1, 1, "T", nullptr, false, generated(calls::identity), pgGenerated(calls::identity)},
    {"db_name", 0, 1, "N", nullptr, false, generated(calls::databaseName), pgGenerated(calls::databaseName)},
    {"host_name", 0, 0, "", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
    {"app_name", 0, 0, "", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
    {"user_name", 0, 1, "N", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
    {"suser_sname", 0, 1, "A", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
    {"system_user", 0, 0, "", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
    {"current_user", 0, 0, "", nullptr, false, generated(calls::sessionName), pgGenerated(calls::sessionName)},
};

}  // namespace

// Compares the name exactly, and the table is all lower-case, so the caller must lower-case it
// first: "LEN" finds nothing. The pointer leads into the static table, so it stays valid and must
// not be freed.
const BuiltinFunction* findBuiltin(std::string_view name) {
    for (const auto& f : kBuiltins)
        if (f.name == name) return &f;
    // Null means the name is not in the table; callers must test for it before reading a row.
    return nullptr;
}

// Gives the rows in table order without copying. One engine function can come up several times:
// tsql_datepart stands in the rows of DATEPART, YEAR, MONTH and DAY, with the same entry each
// time. Keep such rows in agreement when changing one.
std::span<const BuiltinFunction> builtinFunctions() { return kBuiltins; }

}  // namespace tsql
