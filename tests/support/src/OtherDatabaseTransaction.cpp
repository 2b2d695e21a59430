#include "testsupport/OtherDatabaseTransaction.h"

#include "testsupport/PgCluster.h"

namespace testsupport {

OtherDatabaseTransaction::OtherDatabaseTransaction(PgCluster& server)
    : server_(server), database_(server.createDatabase("elsewhere")), connection_(server.parameters(database_)) {
    connection_.exec("BEGIN");
    id_ = connection_.query("SELECT txid_current()").at(0, 0).toInteger();
}

OtherDatabaseTransaction::~OtherDatabaseTransaction() {
    // The server may have been stopped meanwhile: the transaction went with it.
    try {
        if (connection_.isOpen()) connection_.exec("ROLLBACK");
    } catch (...) {}
    server_.dropDatabase(database_);
}

}  // namespace testsupport
