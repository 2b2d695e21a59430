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
// pipe from the program closed and cleans up, while the program goes on or
// ends.
//
// The server's programs are found through $RETAIL_PG_BINDIR, else where
// pg_config said they were when the build was configured, else through
// `pg_config --bindir`. Starting throws std::runtime_error with the tools'
// output when the cluster cannot be made or started.
//
// Making a cluster's folder (initdb) and the template databases of the
// kinds of test database (ServerDatabase) costs seconds of processor time,
// and every test program starts a cluster: the first cluster of a build
// folder keeps a copy of its folder with the templates there, and the later
// ones copy it and set a password of their own. A kept folder is made again
// once the libraries that make the templates were built again. Making and dropping a database costs a test its
// wait on the server's disk: from the second copy of a source on, each copy
// is followed by the next copy of the same source, made by the server while
// the test goes on, and a database is dropped the same way.
//
// With $RETAIL_TEST_PG_OLD_TRANSACTION set (not empty), each start of the
// server also opens a transaction in a database of its own and holds it until
// the server stops (OtherDatabaseTransaction): every test of the program then
// runs beside a long writer of another database, as on a server shared with
// other programs. A test whose expectation breaks under it depends on what
// other databases do.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "sqldb/PgConnection.h"

namespace testsupport {

class OtherDatabaseTransaction;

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
    // The same with the functions the T-SQL engine needs on the server and
    // the balance functions made in it (no tables), as a copy of a template
    // the cluster starts with: making them costs the server a fair part of a
    // processor-second.
    std::string createEngineDatabase(std::string_view prefix);
    // The same as a copy of another database of the cluster, which nobody
    // may be connected to while it is copied and which must not change once
    // copied (the next copy is made ahead).
    std::string copyDatabase(std::string_view prefix, std::string_view source);
    // Drops a database, cutting its connections; the server does it while
    // the test goes on.
    void dropDatabase(std::string_view name);

    // Stops the server (cutting its connections) and starts it again on the
    // same socket with the same databases: a head office that went away and
    // came back. The destructor cleans up either way.
    void stop();
    void start();
    bool running() const { return running_; }
    // How many times the server has started: a connection made before the
    // last start went with the server.
    int starts() const { return starts_; }

    // True once a connection to the database waits for a lock (a row, a
    // table, an advisory lock); false when `instead` holds first, or after
    // the limit, which only a fault reaches. The server tells nobody when a
    // wait begins: it is asked again and again, without a pause.
    bool waitForALockWait(std::string_view database, const std::function<bool()>& instead = {},
                          std::chrono::milliseconds limit = std::chrono::seconds(30));

    const std::string& socketDirectory() const { return folder_; }
    const std::string& port() const { return port_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

private:
    class Background;

    void makeDataFolder(const std::string& data, const std::string& log);
    void makeKeptFolder(const std::string& data, const std::string& log, const std::string& kept,
                        const std::string& stamp);
    std::string nextName(std::string_view prefix);
    void settleBackground();

    std::string folder_;
    std::string port_ = "5432";
    std::string user_ = "retail_test";
    std::string password_;
    std::string bindir_;
    pid_t watcher_ = -1;
    int watcherPipe_ = -1;
    int databases_ = 0;
    // Whether the server can be told to copy a database's files whole (version 15 on).
    bool copyFiles_ = false;
    bool running_ = false;
    int starts_ = 0;
    // The password the copied folder came with, changed at the first start.
    std::string startPassword_;
    std::mutex mutex_;
    // Per source database: the copy being made ahead (its name, empty when
    // none) and the connection making it.
    struct Ahead {
        std::unique_ptr<Background> command;
        std::string name;
        bool made = false;
        int asked = 0;  // copies asked for so far
    };
    static void settle(Ahead& ahead);
    std::map<std::string, Ahead, std::less<>> ahead_;
    std::unique_ptr<Background> dropping_;
    // The connection the commands the test waits for run on (under mutex_).
    std::unique_ptr<sqldb::PgConnection> admin_;
    sqldb::PgConnection& admin();
    // The transaction held in another database ($RETAIL_TEST_PG_OLD_TRANSACTION).
    std::unique_ptr<OtherDatabaseTransaction> heldElsewhere_;
};

// Starts the server again, when a test stopped it, however the test ends.
class ServerBack {
public:
    explicit ServerBack(PgCluster& server) : server_(server) {}
    ~ServerBack();
    ServerBack(const ServerBack&) = delete;
    ServerBack& operator=(const ServerBack&) = delete;

private:
    PgCluster& server_;
};

}  // namespace testsupport
