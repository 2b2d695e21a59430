#pragma once
// The database file a connection string opens, found without opening it:
// the path that Connection::database().path() names once the connection is
// open. Callers that look for a connection of this process already holding
// the file (a unit of work's) find it by this path at no cost; opening a
// connection reads the whole schema.
//
//     auto file = ado::databaseFileOf("Provider=SQLite;Data Source=/data/shop.db");  // "/data/shop.db"
//
// Nothing for a read-only connection ("Mode=Read"), an unknown or missing
// provider, a string that names no database, or one that names a PostgreSQL
// server (ServerConnectionString.h), which Connection refuses to open as a file.
#include <optional>
#include <string>
#include <string_view>

namespace ado {

std::optional<std::string> databaseFileOf(std::string_view connectionString);

}  // namespace ado
