#pragma once
// A throwaway PostgreSQL server for tests: a cluster made with initdb in a
// fresh temporary folder, listening only on a Unix socket in that folder
// (no TCP port), with password authentication and a random password, run as
// the "postgres" user when the tests run as root (the server refuses root).
//
//     auto& server = testsupport::PgCluster::shared();      // once per test program
//     sqldb::PgConnection pg(server.parameters(server.createDatabase("engine")));
//
// A test may stop the server and start it again (stop, start). The server
// stops and its folder goes when the cluster object ends, and also
// when the test program dies without ending it (a crash, a failed assertion
// that aborts): a watcher process started with the server notices that its
// pipe from the program closed and cleans up.
//
// The server's programs are found through $RETAIL_PG_BINDIR, else
// `pg_config --bindir`. Starting throws std::runtime_error with the tools'
// output when the cluster cannot be made or started.

#include <sys/types.h>
#include <string>
#include <string_view>

#include "sqldb/PgConnection.h"

namespace testsupport {

class PgCluster {
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The cluster of this test program, started on first use, stopped at exit.
    static PgCluster& shared();

    // Connection parameters for a database of this cluster (the superuser's).
    sqldb::PgConnection::Parameters parameters(std::string database = "postgres") const;
    // Makes a new, empty database (UTF-8) named after the prefix and answers its name.
    std::string createDatabase(std::string_view prefix);
    // The same as a copy of another database of the cluster (which nobody
    // may be connected to while it is copied).
    std::string copyDatabase(std::string_view prefix, std::string_view source);

    // Stops the server (cutting its connections) and starts it again on the
    // same socket with the same databases: a head office that went away and
    // came back. The destructor cleans up either way.
    void stop();
    void start();
    bool running() const { return running_; }
    // How many times the server has started: a connection made before the
    // last start went with the server.
    int starts() const { return starts_; }

    const std::string& socketDirectory() const { return folder_; }
    const std::string& port() const { return port_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

private:
    std::string folder_;
    std::string port_ = "5432";
    std::string user_ = "retail_test";
    std::string password_;
    std::string bindir_;
    pid_t watcher_ = -1;
    int watcherPipe_ = -1;
    int databases_ = 0;
    bool running_ = false;
    int starts_ = 0;
};

}  // namespace testsupport
