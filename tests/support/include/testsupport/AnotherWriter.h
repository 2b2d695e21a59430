#pragma once
// Another writer beside the program on a test server's database (a tool, a
// till, another program), whose change has begun and is not committed while
// the program's call runs:
//
//   testsupport::AnotherWriter other(PgCluster::shared(), set.name());
//   bool waited = other.commitsOnceWaitedFor(R"(DELETE FROM "T_Pos_Counter" WHERE ...)", [&] { tier->call(...); });
#include <functional>
#include <string>

#include "sqldb/PgConnection.h"

namespace testsupport {

class PgCluster;

class AnotherWriter {
public:
    AnotherWriter(PgCluster& server, std::string database);

    // Begins `change` on its own connection, runs `call`, and commits the
    // change once a connection waits for it (or once `call` has returned).
    // Whether the call waited for it.
    bool commitsOnceWaitedFor(const std::string& change, const std::function<void()>& call);

private:
    PgCluster& server_;
    std::string database_;
    sqldb::PgConnection connection_;
};

}  // namespace testsupport
