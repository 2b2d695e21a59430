#include "BuiltinFunctions.h"

#include <algorithm>

#include "BuiltinRuntime.h"
#include "SqliteBuiltinCalls.h"

namespace tsql {

using sqldb::ColumnType;
using sqldb::TypeInfo;

namespace {

using Types = std::span<const TypeInfo>;

// ---- result types ----------------------------------------------------------

TypeInfo intResult(Types) { return TypeInfo::of(ColumnType::Integer); }
TypeInfo floatResult(Types) { return TypeInfo::of(ColumnType::Float); }
TypeInfo textResult(Types) { return TypeInfo::text(0); }
TypeInfo charResult(Types) { return TypeInfo::text(1); }
TypeInfo ncharResult(Types) { return TypeInfo::text(1, true); }
TypeInfo guidResult(Types) { return TypeInfo::text(36); }
// REPLACE: a text as long as it comes out, Unicode as the first argument.
TypeInfo unicodeOfFirst(Types a) { return TypeInfo::text(0, a[0].unicode); }
// LEFT, SUBSTRING: no longer than the first argument.
TypeInfo partOfFirst(Types a) { return TypeInfo::text(a[0].isText() ? a[0].size : 0, a[0].unicode); }
// LTRIM, UPPER ...: the first argument's type; a number made text takes 30 characters.
TypeInfo textOfFirst(Types a) { return a[0].isText() ? a[0] : TypeInfo::text(30); }
// ABS, ROUND ...: the first argument's type; a text read as a number is a float.
TypeInfo numberOfFirst(Types a) { return a[0].isText() ? TypeInfo::of(ColumnType::Float) : a[0]; }
TypeInfo wholeNumberOfFirst(Types a) {
    TypeInfo t = numberOfFirst(a);
    if (t.type == ColumnType::Decimal) t.scale = 0;
    return t;
}

// ---- how the SQLite dialect writes a call -------------------------------------

constexpr SqliteForm sqliteOwn(const char* function) { return {function}; }

template <RuntimeBody Body>
constexpr SqliteForm engine(const char* function, bool deterministic = true) {
    return {function, sqliteEntry<Body>, deterministic};
}

constexpr SqliteForm generated(decltype(SqliteForm::generate) generate, const char* function = nullptr,
                               SqliteEntry runtime = nullptr, bool deterministic = true) {
    return {function, runtime, deterministic, generate};
}

constexpr SqliteForm keepingCompare(SqliteForm form) {
    form.keepsTextCompare = true;
    return form;
}

using namespace runtime;
namespace calls = sqlitecalls;

const BuiltinFunction kBuiltins[] = {
    // aggregates
    {"count", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"count_big", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"sum", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"avg", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"min", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"max", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"stdev", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    {"var", 1, 1, "A", nullptr, false, generated(calls::aggregate)},
    // NULL
    {"isnull", 2, 2, "A", nullptr, false, generated(calls::isNull)},
    {"coalesce", 2, 255, "A", nullptr, false, generated(calls::coalesce)},
    {"nullif", 2, 2, "A", nullptr, false, generated(calls::nullIf)},
    // dates
    {"getdate", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false)},
    {"sysdatetime", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false)},
    {"getutcdate", 0, 0, "", nullptr, false, generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false)},
    {"current_timestamp", 0, 0, "", nullptr, false,
     generated(calls::now, "tsql_getdate", sqliteEntry<fnGetDate>, false)},
    {"dateadd", 2, 2, "ND", nullptr, true, generated(calls::datePartCall, "tsql_dateadd", sqliteEntry<fnDateAdd>)},
    {"datediff", 2, 2, "D", nullptr, true, generated(calls::datePartCall, "tsql_datediff", sqliteEntry<fnDateDiff>)},
    {"datepart", 1, 1, "D", nullptr, true, generated(calls::datePartCall, "tsql_datepart", sqliteEntry<fnDatePart>)},
    {"datename", 1, 1, "D", nullptr, true, generated(calls::datePartCall, "tsql_datename", sqliteEntry<fnDateName>)},
    {"year", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", sqliteEntry<fnDatePart>)},
    {"month", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", sqliteEntry<fnDatePart>)},
    {"day", 1, 1, "D", nullptr, false, generated(calls::partOfDate, "tsql_datepart", sqliteEntry<fnDatePart>)},
    {"isdate", 1, 1, "A", intResult, false, engine<fnIsDate>("tsql_isdate")},
    // text
    {"len", 1, 1, "T", nullptr, false, generated(calls::textLength, "tsql_len", sqliteEntry<fnLen>)},
    {"datalength", 1, 1, "T", nullptr, false,
     generated(calls::textLength, "tsql_datalength", sqliteEntry<fnDataLength>)},
    {"left", 2, 2, "TN", partOfFirst, false, engine<fnLeft>("tsql_left")},
    {"right", 2, 2, "TN", partOfFirst, false, engine<fnRight>("tsql_right")},
    {"substring", 3, 3, "TNN", partOfFirst, false, engine<fnSubstring>("tsql_substring")},
    {"charindex", 2, 3, "TTN", intResult, false, engine<fnCharIndex>("tsql_charindex")},
    {"ltrim", 1, 1, "T", textOfFirst, false, keepingCompare(sqliteOwn("ltrim"))},
    {"rtrim", 1, 1, "T", textOfFirst, false, keepingCompare(sqliteOwn("rtrim"))},
    {"trim", 1, 1, "T", textOfFirst, false, keepingCompare(engine<fnTrim>("tsql_trim"))},
    {"upper", 1, 1, "T", textOfFirst, false, sqliteOwn("upper")},
    {"lower", 1, 1, "T", textOfFirst, false, sqliteOwn("lower")},
    {"reverse", 1, 1, "T", textOfFirst, false, engine<fnReverse>("tsql_reverse")},
    {"replace", 3, 3, "T", unicodeOfFirst, false, engine<fnReplace>("tsql_replace")},
    {"replicate", 2, 2, "TN", textResult, false, engine<fnReplicate>("tsql_replicate")},
    {"space", 1, 1, "N", textResult, false, engine<fnSpace>("tsql_space")},
    {"stuff", 4, 4, "TNNT", textResult, false, engine<fnStuff>("tsql_stuff")},
    {"str", 1, 3, "N", textResult, false, engine<fnStr>("tsql_str")},
    {"char", 1, 1, "N", charResult, false, sqliteOwn("char")},
    {"nchar", 1, 1, "N", ncharResult, false, sqliteOwn("char")},
    {"ascii", 1, 1, "T", intResult, false, sqliteOwn("unicode")},
    {"unicode", 1, 1, "T", intResult, false, sqliteOwn("unicode")},
    // numbers
    {"abs", 1, 1, "N", numberOfFirst, false, sqliteOwn("abs")},
    {"floor", 1, 1, "N", wholeNumberOfFirst, false, engine<fnFloor>("tsql_floor")},
    {"ceiling", 1, 1, "N", wholeNumberOfFirst, false, engine<fnCeiling>("tsql_ceiling")},
    {"sign", 1, 1, "N", numberOfFirst, false, engine<fnSign>("tsql_sign")},
    {"round", 2, 3, "N", numberOfFirst, false, engine<fnRound>("tsql_round")},
    {"power", 2, 2, "N", floatResult, false, sqliteOwn("pow")},
    {"sqrt", 1, 1, "N", floatResult, false, sqliteOwn("sqrt")},
    {"exp", 1, 1, "N", floatResult, false, sqliteOwn("exp")},
    {"log10", 1, 1, "N", floatResult, false, sqliteOwn("log10")},
    {"pi", 0, 0, "", floatResult, false, sqliteOwn("pi")},
    {"square", 1, 1, "N", nullptr, false, generated(calls::square)},
    {"rand", 0, 1, "N", nullptr, false, generated(calls::random)},
    {"log", 1, 2, "N", nullptr, false, generated(calls::logarithm)},
    {"isnumeric", 1, 1, "A", intResult, false, engine<fnIsNumeric>("tsql_isnumeric")},
    // catalogue and session
    {"object_id", 1, 2, "T", intResult, false, engine<fnObjectId>("tsql_object_id", false)},
    {"newid", 0, 0, "", guidResult, false, engine<fnNewId>("tsql_newid", false)},
    {"scope_identity", 0, 0, "", nullptr, false, generated(calls::identity)},
    {"ident_current", 1, 1, "T", nullptr, false, generated(calls::identity)},
    {"db_name", 0, 1, "N", nullptr, false, generated(calls::databaseName)},
    {"host_name", 0, 0, "", nullptr, false, generated(calls::sessionName)},
    {"app_name", 0, 0, "", nullptr, false, generated(calls::sessionName)},
    {"user_name", 0, 1, "N", nullptr, false, generated(calls::sessionName)},
    {"suser_sname", 0, 1, "A", nullptr, false, generated(calls::sessionName)},
    {"system_user", 0, 0, "", nullptr, false, generated(calls::sessionName)},
    {"current_user", 0, 0, "", nullptr, false, generated(calls::sessionName)},
};

}  // namespace

const BuiltinFunction* findBuiltin(std::string_view name) {
    for (const auto& f : kBuiltins)
        if (f.name == name) return &f;
    return nullptr;
}

std::span<const BuiltinFunction> builtinFunctions() { return kBuiltins; }

}  // namespace tsql
