#pragma once

#include <string_view>

#include "sqldb/DbConnection.h"

namespace schema {

// Whether the connection is to a PostgreSQL server (else a database file).
inline bool onServer(const sqldb::DbConnection& db) { return std::string_view(db.backendName()) == "postgresql"; }

}  // namespace schema
