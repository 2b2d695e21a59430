/*
 * Turns calls of T-SQL built-in functions into SQLite expressions, each returned as a GenValue:
 * the SQL text with its type and flags such as nullable and aggregate. Arguments are generated
 * through the SqliteGenerator passed in, converted to number, date or text where the function
 * needs it, and then set into the call. A shared helper carries the aggregate flag from an
 * argument up to its call, while the aggregates set that flag themselves.
 */
#include "SqliteBuiltinCalls.h"

#include <algorithm>

#include "DateParts.h"
#include "sqldb/Database.h"

namespace tsql::sqlitecalls {

using sqldb::ColumnType;
using sqldb::ErrorCode;
using sqldb::TypeInfo;

namespace {

// In isnull(sum(x), 0) the sum marks the whole call as an aggregate through this flag. An argument
// taken with a plain g.gen would lose it.
GenValue argument(SqliteGenerator& g, const Expr& e, std::size_t i, Scope& scope, GenValue& call) {
    GenValue a = g.gen(*e.args.at(i), scope);
    call.aggregate = call.aggregate || a.aggregate;
    return a;
}

std::string callOf(std::string_view function, const std::vector<std::string>& args) {
    std::string s = std::string(function) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    return s + ")";
}

}  // namespace

GenValue aggregate(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope) {
    const std::string_view name = f.name;
    // The check comes before the place becomes Nested, so that it judges where this call stands
    // and not where its arguments do.
    if (e.over) g.checkWindowPlace(e);
    auto argumentPlace = g.windowPlace(SqliteGenerator::WindowPlace::Nested);
    GenValue v;
    if (name == "count" || name == "count_big") {
        v.type = TypeInfo::of(name == "count" ? ColumnType::Integer : ColumnType::BigInt);
        if (e.args[0]->kind == ExprKind::Star) {
            v.sql = "count(*)";
        } else {
            GenValue a = g.gen(*e.args[0], scope);
            std::string inner = a.sql;
            // Only DISTINCT compares the values, so only then must 'a' and 'a ' become one; a
            // plain count just asks whether the text is null.
            if (e.distinct && a.type.isText()) inner = g.blanksIgnoredSql(a.sql) + g.collateSql();
            v.sql = std::string("count(") + (e.distinct ? "DISTINCT " : "") + inner + ")";
        }
        v.nullable = false;
        v.aggregate = true;
        return v;
    }
    if (name == "stdev" || name == "var")
        failAt(e, ErrorCode::Unsupported, "The function '" + std::string(name) + "' is not supported.");
    GenValue a = g.gen(*e.args[0], scope);
    bool extreme = name == "min" || name == "max";
    std::string inner = a.type.isText() && !extreme ? g.asNumber(a) : a.sql;
    // The least or greatest text as compared: without trailing blanks.
    if (extreme && a.type.isText()) inner = g.blanksIgnoredSql(a.sql);
    if (extreme && a.type.isText() && !a.caseInsensitive) inner += g.collateSql();
    v.sql = std::string(name) + "(" + (e.distinct ? "DISTINCT " : "") + inner + ")";
    // OVER must directly follow the function's closing bracket, so it is added before the scaling
    // or the cast below wraps the expression.
    if (e.over) v.sql += g.overSql(e, scope);
    v.type = a.type;
    if (name == "sum") v.sql = atDecimalScale(v.sql, a.type);
    if (name == "sum" || name == "avg") {
        // A sum or average of decimal(10, 2) becomes decimal(38, 2) or decimal(38, 6); an average
        // keeps a scale above 6. Integers narrower than bigint give int, and text or an unknown
        // type gives float.
        if (a.type.isInteger())
            v.type = TypeInfo::of(a.type.type == ColumnType::BigInt ? ColumnType::BigInt : ColumnType::Integer);
        else if (a.type.type == ColumnType::Decimal)
            v.type = TypeInfo::decimal(38, name == "avg" ? std::max(6, a.type.scale) : a.type.scale);
        else if (a.type.isText() || !a.type.isKnown()) v.type = TypeInfo::of(ColumnType::Float);
        // SQLite's avg yields a floating-point value even for integers: the average of 1 and 2 is
        // 1.5, which the cast cuts to the 1 that T-SQL returns.
        if (name == "avg" && a.type.isInteger()) v.sql = "CAST(" + v.sql + " AS " + g.integerCastSql() + ")";
    }
    // A windowed total is a value of its row, not of a group.
    v.aggregate = !e.over || a.aggregate;
    return v;
}

GenValue isNull(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    GenValue v;
    GenValue a = argument(g, e, 0, scope, v), b = argument(g, e, 1, scope, v);
    // The result has the first argument's type; the second is converted to it.
    v.type = a.isNull ? b.type : a.type;
    v.caseInsensitive = a.caseInsensitive;
    // When the first argument is a literal NULL or has no known type, there is nothing to convert
    // to, and the second goes in as generated.
    v.sql = "coalesce(" + a.sql + ", " + (a.type.isKnown() && !a.isNull ? g.convertImplicit(b, a.type) : b.sql) + ")";
    // A null first argument is replaced, so only the second can make the result null.
    v.nullable = b.nullable;
    return v;
}

GenValue coalesce(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    // COALESCE is a CASE: the type of highest precedence, each argument converted to it.
    GenValue v;
    std::vector<GenValue> args;
    for (std::size_t i = 0; i < e.args.size(); ++i) args.push_back(argument(g, e, i, scope, v));
    std::vector<const GenValue*> results;
    // The pointers are taken once args is complete, since a later push_back could move its
    // elements and leave them dangling.
    for (auto& a : args) results.push_back(&a);
    v.type = resultTypeOf(results);
    std::vector<std::string> parts;
    for (auto& a : args) parts.push_back(g.convertBranch(a, v.type));
    v.sql = callOf("coalesce", parts);
    return v;
}

GenValue nullIf(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    GenValue v;
    GenValue a = argument(g, e, 0, scope, v), b = argument(g, e, 1, scope, v);
    // When the first argument is null, either branch gives null, so that case needs no test of its
    // own.
    v.sql = "CASE WHEN " + g.genCompare(a, "=", b).sql + " THEN NULL ELSE " + a.sql + " END";
    v.type = a.type;
    return v;
}

GenValue now(SqliteGenerator& g, const BuiltinFunction& f, const Expr&, Scope&) {
    GenValue v;
    v.sql = g.dateResultSql(std::string(g.functionOf(f)) + "()");
    v.type = TypeInfo::of(ColumnType::DateTime);
    v.nullable = false;
    return v;
}

GenValue datePartCall(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope) {
    const std::string& part = e.names.at(0);
    // An unknown part fails here, while the SQL is generated, before any argument is looked at.
    if (!datePartNamed(part))
        failAt(e, ErrorCode::Syntax, "'" + part + "' is not a recognized " + std::string(f.name) + " option.", 155);
    GenValue v;
    std::vector<std::string> args{SqliteGenerator::stringLiteral(part)};
    if (f.name == "dateadd") {
        GenValue n = argument(g, e, 0, scope, v), d = argument(g, e, 1, scope, v);
        args.push_back(g.asNumber(n));
        args.push_back(g.asDate(d));
        v.type = TypeInfo::of(ColumnType::DateTime);
    } else if (f.name == "datediff") {
        GenValue a = argument(g, e, 0, scope, v), b = argument(g, e, 1, scope, v);
        args.push_back(g.asDate(a));
        args.push_back(g.asDate(b));
        v.type = TypeInfo::of(ColumnType::Integer);
    } else {
        args.push_back(g.asDate(argument(g, e, 0, scope, v)));
        v.type = f.name == "datepart" ? TypeInfo::of(ColumnType::Integer) : TypeInfo::text(30, true);
    }
    v.sql = callOf(g.functionOf(f), args);
    // Of the four functions only dateadd has a date type here, so the others' results stay
    // unwrapped.
    if (v.type.isDateTime()) v.sql = g.dateResultSql(v.sql);
    return v;
}

GenValue partOfDate(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope) {
    GenValue v;
    GenValue d = argument(g, e, 0, scope, v);
    // The function's own name serves as the date part: year(d) passes 'year'.
    v.sql = callOf(g.functionOf(f), {SqliteGenerator::stringLiteral(f.name), g.asDate(d)});
    v.type = TypeInfo::of(ColumnType::Integer);
    return v;
}

GenValue textLength(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope) {
    GenValue v;
    GenValue a = argument(g, e, 0, scope, v);
    v.sql = callOf(g.functionOf(f), {g.asText(a), a.type.unicode ? "1" : "0"});
    v.type = TypeInfo::of(ColumnType::Integer);
    return v;
}

GenValue square(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    GenValue v;
    std::string x = g.asNumber(argument(g, e, 0, scope, v));
    v.sql = "(" + x + " * " + x + ")";
    v.type = TypeInfo::of(ColumnType::Float);
    return v;
}

GenValue random(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    GenValue v;
    // Generating the seed still reports errors in it and carries its aggregate flag, though its
    // SQL is dropped.
    if (!e.args.empty()) argument(g, e, 0, scope, v);  // a seed is read and not used
    v.sql = g.randomSql();
    v.type = TypeInfo::of(ColumnType::Float);
    return v;
}

GenValue logarithm(SqliteGenerator& g, const BuiltinFunction&, const Expr& e, Scope& scope) {
    GenValue v;
    // LOG(8, 2) becomes log(2, 8), which is 3. The value is generated before the base, in the
    // order of the source, though it is written last.
    std::string x = g.asNumber(argument(g, e, 0, scope, v));
    // SQLite's log(b, x) takes the base first.
    v.sql = e.args.size() == 1 ? "ln(" + x + ")" : "log(" + g.asNumber(argument(g, e, 1, scope, v)) + ", " + x + ")";
    v.type = TypeInfo::of(ColumnType::Float);
    return v;
}

GenValue objectId(SqliteGenerator& g, const BuiltinFunction& f, const Expr& e, Scope& scope) {
    // An argument that names a column of the outer query makes the subquery correlated, and it
    // then runs again as that column changes.
    GenValue v = g.genBuiltinCall(f, e, scope);
    // A column's DEFAULT and a CHECK take no subquery.
    if (g.subqueryAllowed()) v.sql = "(SELECT " + v.sql + ")";
    return v;
}

GenValue identity(SqliteGenerator& g, const BuiltinFunction&, const Expr&, Scope&) {
    GenValue v;
    v.type = TypeInfo::decimal(38, 0);
    // The SQL holds a parameter and not the value, so the text stays the same as the identity
    // moves on. The type must be set before this call, which takes it.
    v.sql = g.param({ParamSlot::Kind::System, "@@identity", 0}, v.type);
    return v;
}

GenValue databaseName(SqliteGenerator& g, const BuiltinFunction&, const Expr&, Scope&) {
    GenValue v;
    // The name is written in as a literal, so a plan keeps the name it was generated with.
    v.sql = SqliteGenerator::stringLiteral(g.databaseName());
    v.type = TypeInfo::text(128, true);
    return v;
}

GenValue sessionName(SqliteGenerator&, const BuiltinFunction&, const Expr&, Scope&) {
    GenValue v;
    v.sql = "''";
    v.type = TypeInfo::text(128, true);
    return v;
}

}  // namespace tsql::sqlitecalls
