#pragma once
// The plain libpq side of the benchmarks that compare a layer of ours on a
// PostgreSQL server with the client library used directly.
//
//     PGconn* plain = benchsupport::plainConnection(server.parameters(db));
//     benchsupport::commitPlain(plain, 3000, 0);  // into bench_commits(id bigint, name text)
//     PQfinish(plain);
//
// A connection that cannot be made ends the program with the library's message.
#include <libpq-fe.h>

#include "sqldb/PgConnection.h"

namespace benchsupport {

// A libpq connection by the same parameters as a PgConnection's.
PGconn* plainConnection(const sqldb::PgConnection::Parameters& parameters);

// `commits` single-row commits (BEGIN, a prepared INSERT, COMMIT) into
// bench_commits, ids from `base` on.
void commitPlain(PGconn* connection, int commits, int base);

}  // namespace benchsupport
