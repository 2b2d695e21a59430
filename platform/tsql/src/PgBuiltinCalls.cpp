/*
 * Writes the current time as a non-null DateTime value: a function call as text inside a
 * definition, a bound system slot everywhere else.
 */
#include "PgBuiltinCalls.h"

#include "SqliteGenerator.h"

namespace tsql::pgcalls {

GenValue now(SqliteGenerator& g, const BuiltinFunction& f, const Expr&, Scope&) {
    GenValue v;
    v.type = sqldb::TypeInfo::of(sqldb::ColumnType::DateTime);
    v.nullable = false;
    v.sql = g.inDefinition() ? g.dateResultSql(std::string(g.functionOf(f)) + "()")
                             : g.param({ParamSlot::Kind::System, "@@getdate", 0}, v.type);
    return v;
}

}  // namespace tsql::pgcalls
