#pragma once
// A test database of a kind (account set, head office, account control) on
// the throwaway PostgreSQL server: a copy of the kind's template database,
// which the cluster starts with (PgCluster), plus the rows the test adds.
// The database is dropped when the object ends.
//
//     auto& server = testsupport::PgCluster::shared();
//     auto hq = testsupport::ServerDatabase::headOffice(server, "insert into T_Pos_VipRecord ...");
//     hq.run("select count(*) from t_Log");                 // T-SQL through the engine
//     ado::Connection cn; cn.open(hq.connectString());      // as a component reaches it
//
// Throws what the server, the engine and the schema throw.
#include <memory>
#include <string>
#include <string_view>

#include "schema/DatabaseCreator.h"
#include "sqldb/BatchResult.h"
#include "testsupport/DatabaseKind.h"

namespace sqldb {
class PgConnection;
}

namespace testsupport {

class PgCluster;

class ServerDatabase {
public:
    static ServerDatabase accountSet(PgCluster& server, std::string_view rows = {},
                                     const schema::AccountSetOptions& options = {});
    static ServerDatabase headOffice(PgCluster& server, std::string_view rows = {},
                                     const schema::AccountSetOptions& options = {});

    ServerDatabase(ServerDatabase&& other) noexcept;
    ServerDatabase& operator=(ServerDatabase&&) = delete;
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    ~ServerDatabase();

    PgCluster& server() const { return *server_; }
    const std::string& name() const { return name_; }
    // "Provider=PostgreSQL;Host=<socket folder>;Port=...;Database=...;User ID=...;Password=...".
    std::string connectString() const;

    // The test's own connection (opened on first use, again after the server
    // came back), with the T-SQL engine running its texts.
    sqldb::PgConnection& connection();
    sqldb::BatchResult run(std::string_view tsql);
    // A test's own rows, as TestDatabase::seed runs them.
    sqldb::BatchResult seed(std::string_view tsql);
    // The first value of a query as text: "<null>" for Null, "" when no row comes.
    std::string text(std::string_view tsql);
    // Closes the test's own connection (the database stays).
    void close();

private:
    ServerDatabase(PgCluster& server, std::string name);
    static ServerDatabase copyOf(PgCluster& server, DatabaseKind kind, std::string_view rows,
                                 const schema::AccountSetOptions& options);

    PgCluster* server_ = nullptr;
    std::string name_;
    std::unique_ptr<sqldb::PgConnection> connection_;
    int connectedAtStart_ = 0;  // the server's start the connection was made in
};

}  // namespace testsupport
