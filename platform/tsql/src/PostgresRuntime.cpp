/*
 * Joins the SQL pieces of the server-side runtime into one script, number and date helpers first
 * and the catalogue change counter last.
 */
#include "tsql/PostgresRuntime.h"

#include "PostgresRuntimeParts.h"

namespace tsql {

std::string postgresRuntimeSql() {
    std::string sql;
    // The order matters: PostgreSQL by default checks the body of a LANGUAGE sql function as it is
    // created, so what such a body calls must already exist.
    for (const char* piece :
         {pgruntime::numberHelpersSql(), pgruntime::dateHelpersSql(), pgruntime::numberFunctionsSql(),
          pgruntime::textFunctionsSql(), pgruntime::dateFunctionsSql(), pgruntime::conversionFunctionsSql(),
          pgruntime::catalogueChangesSql()})
        sql += piece;
    return sql;
}

}  // namespace tsql
