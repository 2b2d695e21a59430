#pragma once
// A T-SQL text of the schema or the demo run through the engine on any
// connection, whatever executor the connection has.
#include <span>
#include <string_view>

#include "sqldb/BatchResult.h"
#include "sqldb/DbConnection.h"
#include "sqldb/Value.h"
#include "tsql/Engine.h"

namespace schema {

inline sqldb::BatchResult runTsql(sqldb::DbConnection& db, std::string_view text,
                                  std::span<const sqldb::Value> params = {}) {
    return tsql::Engine::shared()->execute(db, text, params);
}

}  // namespace schema
