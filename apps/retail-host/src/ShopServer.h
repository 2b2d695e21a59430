#pragma once
// A shop's database on a PostgreSQL server (`retail-host init --server` and
// `--head-office-server`), given as a connection string in the PostgreSQL
// form of ado/ServerConnectionString.h, "Provider=PostgreSQL;" optional:
//
//   Host=db.shop.lan;Port=5432;Database=retail;User ID=clerk;SSL Mode=require
//
// The string never holds the password: a command line is seen by every user
// of the computer, and the shop keeps the string in its settings. The
// password is asked at the terminal when the server wants one (libpq reads
// its own password file and PGPASSWORD first), and kept in the process's
// memory only (ado::rememberServerPassword), where the components' own
// connections find it.
//
// The server gets a name ("PG-db.shop.lan", "PG-local" for a socket folder,
// "-PORT" added for a port other than 5432) in the user's settings under
// ado::kServerSettingsKey, with its host, port and SSL mode: the shop's
// "SQLOLEDB.1" strings name that server, and so reach it unchanged.
#include <memory>
#include <string>

#include "sqldb/PgConnection.h"

namespace retailhost {

class Prompter;

struct ServerLocation {
    std::string name;                            // the server's name in the settings and the shop's strings
    std::string connectionString;                // as given, without password
    sqldb::PgConnection::Parameters parameters;  // without password
};

class ShopServer {
public:
    // Reads an option's connection string (HostFailure saying what is wrong,
    // for example a password in it).
    static ServerLocation parse(const std::string& option, const std::string& text);
    // Names the server in the user's settings: the name it already has
    // there, else a new one. Answers the location with that name.
    static ServerLocation registerName(ServerLocation where);
    // The server of a shop's settings, named as the settings name it (and
    // named there again when the user's settings lack it).
    static ServerLocation ofShop(const std::string& connectionString, const std::string& name);

    // A connection to a database of the server, as its user; the password
    // asked when needed and remembered for the process. HostFailure saying
    // why when the server is unreachable, refuses the login or has no such
    // database; the password is never shown.
    static std::unique_ptr<sqldb::PgConnection> connect(const ServerLocation& where, const std::string& database,
                                                        Prompter& prompter);
    // The same, or nullptr when the server has no such database.
    static std::unique_ptr<sqldb::PgConnection> connectIfExists(const ServerLocation& where,
                                                                const std::string& database, Prompter& prompter);
    // Whether the database holds no tables of its own yet.
    static bool isEmpty(sqldb::PgConnection& db);
    // Whether the database holds a table of that name (in any case).
    static bool hasTable(sqldb::PgConnection& db, const std::string& table);
};

}  // namespace retailhost
