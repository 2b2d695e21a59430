/*
 * Owns one database on a test's PostgreSQL cluster, from its copying out of a template to its
 * dropping in the destructor. The factories go through copyOf, which registers what the copy
 * needs, then applies the options and last adds the rows. Batches share one connection that is
 * opened when first needed and replaced when it is no longer usable. The cluster is held by
 * pointer, so it must outlive the object.
 */
#include "testsupport/ServerDatabase.h"

#include <utility>

#include "MemberCardCodec/DecryptFunction.h"
#include "ServerTemplates.h"
#include "schema/HostProcedures.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"

namespace testsupport {
namespace {

const char* prefixOf(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::AccountSet: return "account_set";
        case DatabaseKind::HeadOffice: return "head_office";
        case DatabaseKind::AccountControl: return "account_control";
    }
    return "database";
}

}  // namespace

// Takes over a database that already exists under this name; no connection is opened yet.
ServerDatabase::ServerDatabase(PgCluster& server, std::string name) : server_(&server), name_(std::move(name)) {}

ServerDatabase::ServerDatabase(ServerDatabase&& other) noexcept
    : server_(other.server_),
      name_(std::move(other.name_)),
      connection_(std::move(other.connection_)),
      connectedAtStart_(other.connectedAtStart_) {
    // The empty name marks an object that owns no database. A moved-from string need not be empty
    // by itself, and without this both destructors could drop the same database.
    other.name_.clear();
}

ServerDatabase::~ServerDatabase() {
    // The object's own connection goes first, so it is not in use when the database is dropped. A
    // server that has stopped is not asked to drop anything.
    connection_.reset();
    // Connections a test left open (a component's, a racer's) go with it.
    if (!name_.empty() && server_->running()) server_->dropDatabase(name_);
}

ServerDatabase ServerDatabase::copyOf(PgCluster& server, DatabaseKind kind, std::string_view rows,
                                      const schema::AccountSetOptions& options) {
    // The account set's own database function, as production registers it.
    MemberCardCodec::registerDecryptFunction();
    // Its stored procedures, which a copy of a kept template does not make.
    schema::registerHostProcedures();
    ServerDatabase database(server, server.copyDatabase(prefixOf(kind), serverTemplateName(kind)));
    // An account-control database takes no account set options. For the other kinds they go in
    // before the rows, which therefore meet a database with its branch settings in place.
    if (kind != DatabaseKind::AccountControl) schema::applyAccountSetOptions(database.connection(), options);
    if (!rows.empty()) database.seed(rows);
    return database;
}

ServerDatabase ServerDatabase::accountSet(PgCluster& server, std::string_view rows,
                                          const schema::AccountSetOptions& options) {
    return copyOf(server, DatabaseKind::AccountSet, rows, options);
}

ServerDatabase ServerDatabase::headOffice(PgCluster& server, std::string_view rows,
                                          const schema::AccountSetOptions& options) {
    return copyOf(server, DatabaseKind::HeadOffice, rows, options);
}

std::string ServerDatabase::connectString() const {
    return "Provider=PostgreSQL;Host=" + server_->socketDirectory() + ";Port=" + server_->port() +
           ";Database=" + name_ + ";User ID=" + server_->user() + ";Password=" + server_->password();
}

sqldb::PgConnection& ServerDatabase::connection() {
    // A restart of the server ends its sessions, though the connection object may still call
    // itself open. If it was made at start 1 and starts() now gives 2, it is replaced. A reference
    // kept from an earlier call is then no longer valid, so callers should ask again.
    if (connection_ && (!connection_->isOpen() || connectedAtStart_ != server_->starts())) connection_.reset();
    if (!connection_) {
        connection_ = std::make_unique<sqldb::PgConnection>(server_->parameters(name_));
        connection_->setExecutor(tsql::Engine::shared());
        connectedAtStart_ = server_->starts();
    }
    return *connection_;
}

sqldb::BatchResult ServerDatabase::run(std::string_view tsql) { return connection().execute(tsql); }

sqldb::BatchResult ServerDatabase::seed(std::string_view tsql) {
    // The guard lasts until the return, so the whole batch runs under it. Both calls of
    // connection() give the same connection as long as it stays open.
    sqldb::DbConnection::CopiedAsHeld asTheyStand(connection());
    return connection().execute(tsql);
}

// Gives the first column of the first row. No result set or no row gives an empty text and NULL
// gives "<null>", so the two can be told apart.
std::string ServerDatabase::text(std::string_view tsql) {
    auto result = run(tsql);
    const auto* rows = result.firstResultSet();
    if (!rows || rows->rowCount() == 0) return {};
    const auto value = rows->at(0, 0);
    return value.isNull() ? std::string("<null>") : value.toText();
}

// The database stays; the next call of connection() opens a new connection.
void ServerDatabase::close() { connection_.reset(); }

}  // namespace testsupport
