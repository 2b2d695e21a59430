#pragma once
// A transaction held open in another database of the test server, as
// another program's long writer on a server the shop shares: it holds a
// transaction id from its start until it ends, and every snapshot taken on
// the server meanwhile, in whatever database, counts it as running. What a
// test reads "since a mark" on the server then reaches back to it.
//
//   testsupport::OtherDatabaseTransaction elsewhere(PgCluster::shared());
//   ... the test's reads and writes ...   // rolled back when `elsewhere` ends
#include <cstdint>
#include <string>

#include "sqldb/PgConnection.h"

namespace testsupport {

class PgCluster;

class OtherDatabaseTransaction {
public:
    // Opens the transaction in a database of its own on `server`, its id
    // taken at once.
    explicit OtherDatabaseTransaction(PgCluster& server);
    ~OtherDatabaseTransaction();
    OtherDatabaseTransaction(const OtherDatabaseTransaction&) = delete;
    OtherDatabaseTransaction& operator=(const OtherDatabaseTransaction&) = delete;

    // The transaction's id (as txid_current() gives it).
    int64_t id() const { return id_; }

private:
    PgCluster& server_;
    std::string database_;
    sqldb::PgConnection connection_;
    int64_t id_ = 0;
};

}  // namespace testsupport
