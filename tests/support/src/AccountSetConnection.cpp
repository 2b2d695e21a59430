/*
 * Makes an account-set file holding the test's rows, then lets go of the connection that made it,
 * so that the file is reached through ADO alone. The shared ADO connection is opened at its first
 * use and run goes through it.
 */
#include "testsupport/AccountSetConnection.h"

#include "ado/Connection.h"
#include "tsql/Engine.h"

namespace testsupport {

namespace {
TestDatabase madeWithRows(std::string_view rows) {
    // ADO runs T-SQL only with the engine as the executor of its connections.
    tsql::installAsDefaultExecutor();
    return TestDatabase::accountSet(rows);
}
}  // namespace

AccountSetConnection::AccountSetConnection(std::string_view rows)
    : database_(madeWithRows(rows)), connectString_("Provider=SQLite;Data Source=" + database_.path().string()) {
    // The connect string was taken from the path before this, and the file outlives its
    // connection.
    database_.close();
}

AccountSetConnection::~AccountSetConnection() {
    // Still null when no test asked for the shared connection.
    if (connection_ && connection_->isOpen()) connection_->close();
}

const std::shared_ptr<ado::Connection>& AccountSetConnection::connection() {
    if (!connection_) connection_ = freshConnection();
    return connection_;
}

std::shared_ptr<ado::Connection> AccountSetConnection::freshConnection() const {
    auto cn = std::make_shared<ado::Connection>();
    cn->open(connectString_);
    return cn;
}

void AccountSetConnection::run(const std::string& tsql) { connection()->execute(tsql); }

}  // namespace testsupport
