#pragma once
// Connection strings that name a PostgreSQL server, read into what libpq
// takes. Two forms reach a server:
//
//   "Provider=PostgreSQL;Host=db.shop.lan;Port=5432;Database=AIS2008;
//    User ID=clerk;Password=...;SSL Mode=require"
//       (also Server / Data Source for the host, "host,port" in one value,
//        Initial Catalog for the database, UID / User, PWD, SslMode,
//        Connect Timeout)
//   "Provider=SQLOLEDB.1;Data Source=HQ;Initial Catalog=AIS2008;User ID=...;Password=..."
//       when the settings name that server as a PostgreSQL server:
//         [HKLM\SOFTWARE\Tessary\Retail\Database\Servers\HQ]
//         "Engine"="PostgreSQL"
//         "Host"="hq.shop.lan"       (optional; the server's name otherwise)
//         "Port"="5432"              (optional)
//         "SslMode"="require"        (optional)
//       so that the components' own strings reach the server unchanged.
//
//   if (auto p = ado::serverParametersOf(text)) sqldb::PgConnection pg(*p);
//
// nullopt: the string is for a database file (SQLite, or an SQLOLEDB server
// the settings do not name). A string for a server that cannot be read (a
// port that is no number, an unknown SSL mode, no database) throws
// sqldb::DbError(Other); its message names the key at fault and never
// carries the password.
#include <optional>
#include <string>
#include <string_view>

#include "sqldb/PgConnection.h"

namespace ado {

// Where the settings keep the servers that are PostgreSQL servers.
inline constexpr const char* kServerSettingsKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Database\\Servers";

std::optional<sqldb::PgConnection::Parameters> serverParametersOf(std::string_view connectionString);

// A server password kept in this process's memory only, for the strings that
// reach the server without one of their own: the components' "SQLOLEDB.1"
// strings carry none, and the host asks for it once when it opens a shop on
// a server. serverParametersOf gives it to a string without a password for
// the same host, port and user (as the settings resolve them). Never written
// anywhere.
void rememberServerPassword(const sqldb::PgConnection::Parameters& server, std::string password);
// The parameters with the password remembered for their host, port and user
// when they hold none.
sqldb::PgConnection::Parameters withRememberedPassword(sqldb::PgConnection::Parameters server);

}  // namespace ado
