#pragma once
// What the logins of a new shop need on a PostgreSQL server, which `init`
// checks on each database before it makes anything (a right missing there
// would leave half a shop behind), and which the docs give as the
// statements a server's administrator runs for a login of its own:
//
//   - the account set's database, new and empty: to make schemas and tables
//     in it (the database's CREATE and the public schema's);
//   - the account-control catalogue, where another login made it: to read
//     and write each of its tables, and the sequences and functions they use;
//   - a sharing branch's head office, where another login made it: the
//     tables a branch reads and writes there, each with what it does to it
//     (the table below), the engine's schemas and functions, the sequences.
//
//   if (auto missing = ServerRights::missingAtHeadOffice(db)) throw HostFailure(... *missing ...);
//   docs: ServerRights::headOfficeGrants("branch02")
#include <optional>
#include <string>

namespace sqldb {
class PgConnection;
}

namespace retailhost {

class ServerRights {
public:
    // The first right the connection's user lacks, in the user's language
    // ("表 T_Pos_BranchLink 的 INSERT 权限"); nothing when it has them all.
    // Raises the server's error.
    static std::optional<std::string> missingInNewDatabase(sqldb::PgConnection& db);
    static std::optional<std::string> missingInAccountControl(sqldb::PgConnection& db);
    static std::optional<std::string> missingAtHeadOffice(sqldb::PgConnection& db);

    // The statements that give `login` what it needs, one a line.
    static std::string accountControlGrants(const std::string& login);
    static std::string headOfficeGrants(const std::string& login);
};

}  // namespace retailhost
