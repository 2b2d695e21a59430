/*
 * Opens a libpq connection and runs prepared single-row commits on it as the baseline.
 */
#include "benchsupport/PlainPostgres.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchsupport {

PGconn* plainConnection(const sqldb::PgConnection::Parameters& p) {
    // Both arrays run in parallel and end at the null key.
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {p.host.c_str(), p.port.c_str(),     p.database.c_str(),
                            p.user.c_str(), p.password.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

void commitPlain(PGconn* c, int commits, int base) {
    // The cast gives $1 its type, since no parameter types are passed; the values travel as text.
    PQclear(PQprepare(c, "bench_insert", "INSERT INTO bench_commits VALUES ($1::bigint, $2)", 2, nullptr));
    for (int i = 0; i < commits; ++i) {
        std::string id = std::to_string(base + i), name = "row " + id;
        const char* values[] = {id.c_str(), name.c_str()};
        PQclear(PQexec(c, "BEGIN"));
        PQclear(PQexecPrepared(c, "bench_insert", 2, values, nullptr, nullptr, 0));
        PQclear(PQexec(c, "COMMIT"));
    }
    // Frees the statement's name, so that the next round can prepare it again on the same
    // connection.
    PQclear(PQexec(c, "DEALLOCATE bench_insert"));
}

}  // namespace benchsupport
