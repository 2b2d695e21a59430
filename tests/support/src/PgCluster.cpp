#include "testsupport/PgCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "ScramSecret.h"
#include "ServerTemplates.h"
#include "testsupport/OtherDatabaseTransaction.h"

extern char** environ;

namespace testsupport {

namespace {

std::string serverBinDirectory() {
    if (const char* dir = std::getenv("RETAIL_PG_BINDIR"); dir && *dir) return dir;
    // As found when the build was configured: asking pg_config costs every test program a shell and a program.
    if (const std::string configured = RETAIL_TEST_PG_BINDIR; !configured.empty()) return configured;
    std::string out;
    if (FILE* p = ::popen("pg_config --bindir 2>/dev/null", "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    if (out.empty()) throw std::runtime_error("PostgreSQL's programs were not found: install postgresql and libpq-dev");
    return out;
}

std::string randomPassword() {
    static constexpr char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    std::string out;
    for (int i = 0; i < 24; ++i) out += letters[device() % (sizeof letters - 1)];
    return out;
}

// The account the server runs as: root may not run it.
const passwd* serverAccount() {
    if (::geteuid() != 0) return nullptr;
    if (const passwd* pw = ::getpwnam("postgres")) return pw;
    if (const passwd* pw = ::getpwnam("nobody")) return pw;
    throw std::runtime_error("no account to run the test server as (neither postgres nor nobody exists)");
}

int waitExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a program, its output to log.
void runProgram(std::vector<std::string> argv, const std::string& log, const std::string& what) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(what + ": cannot start " + argv[0]);
    if (waitExit(pid) != 0) throw std::runtime_error(what + " failed:\n" + readFile(log));
}

// The words that run a program as the server's account: only its user and
// group are changed (no login session, which costs a program start several
// times what the switch does).
std::vector<std::string> asAccount(const passwd& pw) {
    return {"setpriv", "--reuid=" + std::to_string(pw.pw_uid), "--regid=" + std::to_string(pw.pw_gid), "--clear-groups",
            "--"};
}

// Runs one of the server's programs (as the server's account when we are root).
void runTool(std::vector<std::string> argv, const std::string& log, const std::string& what) {
    if (const passwd* pw = serverAccount()) {
        auto words = asAccount(*pw);
        argv.insert(argv.begin(), words.begin(), words.end());
    }
    runProgram(std::move(argv), log, what);
}

void writeSecret(const std::string& path, const std::string& text) {
    {
        std::ofstream out(path);
        out << text << "\n";
    }
    ::chmod(path.c_str(), 0600);
}

std::string readSecret(const std::string& path) {
    std::string text = readFile(path);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// An exclusive or shared lock on a file (LOCK_EX, LOCK_SH), held while the
// object lives.
class FileLock {
public:
    FileLock(const std::string& path, int how) : fd_(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
        if (fd_ < 0) throw std::runtime_error("cannot open the lock " + path);
        relock(how, path);
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Another kind of lock on the same file; others may take it in between.
    void relock(int how, const std::string& path) {
        while (::flock(fd_, how) != 0)
            if (errno != EINTR) throw std::runtime_error("cannot lock " + path);
    }

private:
    int fd_;
};

}  // namespace

// A connection of the cluster's own that runs one command at a time while
// the test goes on: the server works on it meanwhile, and the next command
// on the same connection first waits for its answer.
class PgCluster::Background {
public:
    ~Background() { close(); }

    // Starts a command; false when it cannot be sent (the server is away).
    bool send(const sqldb::PgConnection::Parameters& p, const std::string& sql) {
        settle();
        if (conn_ && PQstatus(conn_) != CONNECTION_OK) close();
        if (!conn_) {
            const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
            const char* values[] = {p.host.c_str(), p.port.c_str(),     p.database.c_str(),
                                    p.user.c_str(), p.password.c_str(), nullptr};
            conn_ = PQconnectdbParams(keys, values, 0);
            if (PQstatus(conn_) != CONNECTION_OK) {
                close();
                return false;
            }
        }
        pending_ = PQsendQuery(conn_, sql.c_str()) == 1;
        return pending_;
    }
    // Waits for the command sent last: true when it succeeded, false when
    // it failed or none was sent.
    bool settle() {
        if (!pending_) return false;
        pending_ = false;
        bool ok = true, any = false;
        while (PGresult* r = PQgetResult(conn_)) {
            any = true;
            if (PQresultStatus(r) != PGRES_COMMAND_OK) ok = false;
            PQclear(r);
        }
        return ok && any;
    }
    void close() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        pending_ = false;
    }

private:
    PGconn* conn_ = nullptr;
    bool pending_ = false;
};

namespace {

// From version 15 a server copies a database through its write-ahead log
// unless told otherwise: block by block through its buffers, which cost the
// server tests a fifth of their processor time. The cluster keeps nothing it
// would need to replay (it is thrown away), so the files are copied whole.
std::string createText(const std::string& name, std::string_view source, bool copyFiles) {
    return "CREATE DATABASE \"" + name + "\" TEMPLATE \"" + std::string(source) + "\"" +
           (copyFiles ? " STRATEGY FILE_COPY" : "");
}

bool copiesFiles(const std::string& data) { return std::atoi(readFile(data + "/PG_VERSION").c_str()) >= 15; }

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

PgCluster::PgCluster() : password_(randomPassword()) {
    bindir_ = serverBinDirectory();
    std::string pattern = "/tmp/retail-pg-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder for the test server");
    folder_ = pattern;
    const passwd* account = serverAccount();
    const std::string data = folder_ + "/data", passwordFile = folder_ + "/password", log = folder_ + "/tools.log";
    writeSecret(passwordFile, password_);
    if (account) {
        if (::chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0 ||
            ::chown(passwordFile.c_str(), account->pw_uid, account->pw_gid) != 0)
            throw std::runtime_error("cannot hand the test server's folder to " + std::string(account->pw_name));
    }

    // The watcher: stops the server and removes the folder once the pipe's
    // write end, held only by this process, closes (on destruction or death).
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the test server's watcher pipe");
    std::string stop = shellQuoted(bindir_ + "/pg_ctl") + " -D " + shellQuoted(data) + " -m immediate -w stop";
    if (account)
        for (auto words = asAccount(*account); !words.empty(); words.pop_back()) stop = words.back() + " " + stop;
    std::string script = "trap '' INT HUP TERM; read _; " + stop + " >/dev/null 2>&1; rm -rf " + shellQuoted(folder_);
    std::string sh = "/bin/sh", dashC = "-c";
    char* argv[] = {sh.data(), dashC.data(), script.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&watcher_, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        std::error_code ignored;
        throw std::runtime_error("cannot start the test server's watcher");
    }
    watcherPipe_ = fds[1];

    makeDataFolder(data, log);
    copyFiles_ = copiesFiles(data);
    start();
}

void PgCluster::makeDataFolder(const std::string& data, const std::string& log) {
    // One kept folder per server version and account, made by whichever
    // cluster comes first while the others wait on its lock, and made again
    // when the libraries that make its templates were built again.
    const std::string root = RETAIL_TEST_SERVER_CACHE;
    const std::string kept = root + "/cluster-" + std::to_string(std::hash<std::string>{}(bindir_ + "|" + user_));
    const std::string stamp = serverTemplatesStamp();
    std::filesystem::create_directories(root);
    const std::string lockFile = kept + ".lock";
    FileLock lock(lockFile, LOCK_SH);
    auto current = [&] {
        return std::filesystem::exists(kept + "/data/PG_VERSION") && readFile(kept + "/stamp") == stamp;
    };
    if (!current()) {
        lock.relock(LOCK_EX, lockFile);
        if (!current()) return makeKeptFolder(data, log, kept, stamp);
    }
    runProgram({"cp", "-a", kept + "/data", data}, log, "copying the test server's folder");
    startPassword_ = readSecret(kept + "/password");
}

void PgCluster::makeKeptFolder(const std::string& data, const std::string& log, const std::string& kept,
                               const std::string& stamp) {
    const std::string passwordFile = folder_ + "/password";
    // Log segments of 1 MB instead of 16: every cluster copies the kept folder, one segment included.
    runTool({bindir_ + "/initdb", "-D", data, "-U", user_, "--pwfile=" + passwordFile, "--auth=scram-sha-256", "-E",
             "UTF8", "--no-locale", "--no-sync", "--wal-segsize=1"},
            log, "initdb");
    start();
    auto keepTemplate = [&](const std::string& name, auto fill) {
        sqldb::PgConnection(parameters()).exec(createText(name, "template0", copiesFiles(data)));
        sqldb::PgConnection pg(parameters(name));
        fill(pg);
    };
    for (DatabaseKind kind : {DatabaseKind::AccountSet, DatabaseKind::HeadOffice, DatabaseKind::AccountControl})
        keepTemplate(serverTemplateName(kind), [kind](sqldb::PgConnection& pg) { makeServerTemplate(pg, kind); });
    keepTemplate(kEngineTemplateName, makeEngineTemplate);
    stop();
    const std::string making = kept + ".making";
    std::filesystem::remove_all(making);
    std::filesystem::create_directories(making);
    runProgram({"cp", "-a", data, making + "/data"}, log, "keeping the test server's folder");
    writeSecret(making + "/password", password_);
    std::ofstream(making + "/stamp") << stamp;
    std::filesystem::remove_all(kept);
    std::filesystem::rename(making, kept);
}

void PgCluster::start() {
    if (running_) return;
    runTool({bindir_ + "/pg_ctl", "-D", folder_ + "/data", "-l", folder_ + "/server.log", "-w", "-t", "60", "-o",
             "-k " + folder_ + " -c listen_addresses='' -p " + port_ +
                 " -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=50"
                 " -c shared_buffers=32MB -c deadlock_timeout=100ms"
                 // The engine's functions are PL/pgSQL: loaded once here, every
                 // connection inherits it instead of loading and linking it anew.
                 " -c shared_preload_libraries=plpgsql"
                 // A test's database lives for seconds: the server's own
                 // cleaning would visit every database each minute, a process
                 // of its own each time, for nothing.
                 " -c autovacuum=off",
             "start"},
            folder_ + "/tools.log", "starting the test server");
    running_ = true;
    ++starts_;
    if (!startPassword_.empty()) {
        // A copied folder comes with the password of the cluster it was kept
        // from: this cluster gets its own. The server keeps it derived with
        // one iteration instead of 4096: each login has the client derive
        // its key that many times, and the tests log in thousands of times.
        // The logins are checked all the same (a wrong password is refused).
        const std::string own = std::exchange(password_, std::exchange(startPassword_, {}));
        std::lock_guard<std::mutex> lock(mutex_);
        admin().exec("ALTER ROLE \"" + user_ + "\" PASSWORD '" + scramSecret(own, 1) + "'");
        password_ = own;
    }
    if (const char* held = std::getenv("RETAIL_TEST_PG_OLD_TRANSACTION"); held && *held)
        heldElsewhere_ = std::make_unique<OtherDatabaseTransaction>(*this);
}

// Each connection costs the server a process of its own: the commands the
// test waits for share one.
sqldb::PgConnection& PgCluster::admin() {
    if (!admin_ || !admin_->isOpen()) admin_ = std::make_unique<sqldb::PgConnection>(parameters());
    return *admin_;
}

void PgCluster::stop() {
    if (!running_) return;
    heldElsewhere_.reset();
    settleBackground();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        admin_.reset();
    }
    // Fast: open connections are cut as a crashed or switched-off server cuts them.
    runTool({bindir_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "fast", "-w", "-t", "60", "stop"},
            folder_ + "/tools.log", "stopping the test server");
    running_ = false;
}

PgCluster::~PgCluster() {
    // What is still being made or dropped goes with the server.
    heldElsewhere_.reset();
    ahead_.clear();
    dropping_.reset();
    admin_.reset();
    // The watcher stops the server and removes its folder on its own: a
    // folder of some hundred databases takes the disk minutes to delete on
    // a busy machine, which the program need not wait for.
    if (watcherPipe_ >= 0) ::close(watcherPipe_);
}

PgCluster& PgCluster::shared() {
    static PgCluster cluster;
    return cluster;
}

sqldb::PgConnection::Parameters PgCluster::parameters(std::string database) const {
    sqldb::PgConnection::Parameters p;
    p.host = folder_;
    p.port = port_;
    p.database = std::move(database);
    p.user = user_;
    p.password = password_;
    return p;
}

bool PgCluster::waitForALockWait(std::string_view database, const std::function<bool()>& instead,
                                 std::chrono::milliseconds limit) {
    sqldb::PgConnection watcher(parameters(std::string(database)));
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (watcher
                .query("SELECT count(*) FROM pg_catalog.pg_stat_activity WHERE datname = "
                       "pg_catalog.current_database() AND wait_event_type = 'Lock'")
                .at(0, 0)
                .integer() > 0)
            return true;
        if (instead && instead()) return false;
        std::this_thread::yield();
    }
    return false;
}

std::string PgCluster::nextName(std::string_view prefix) {
    return std::string(prefix) + "_" + std::to_string(++databases_);
}

// template0 holds the cluster's encoding, UTF-8.
std::string PgCluster::createDatabase(std::string_view prefix) { return copyDatabase(prefix, "template0"); }

std::string PgCluster::createEngineDatabase(std::string_view prefix) {
    return copyDatabase(prefix, kEngineTemplateName);
}

std::string PgCluster::copyDatabase(std::string_view prefix, std::string_view source) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = ahead_.find(source);
    if (found == ahead_.end())
        found = ahead_.emplace(std::string(source), Ahead{std::make_unique<Background>(), {}}).first;
    Ahead& ahead = found->second;
    settle(ahead);
    std::string name;
    if (ahead.made) {
        name = std::exchange(ahead.name, {});
        ahead.made = false;
    } else {
        name = nextName(prefix);
        admin().exec(createText(name, source, copyFiles_));
    }
    // Many sources are copied once (a test's own rows, made once per
    // program): a copy is made ahead only for a source asked for again.
    if (++ahead.asked < 2) return name;
    ahead.name = nextName(prefix);
    if (!ahead.command->send(parameters(), createText(ahead.name, source, copyFiles_))) ahead.name.clear();
    return name;
}

void PgCluster::dropDatabase(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!dropping_) dropping_ = std::make_unique<Background>();
    // Nothing to do when the server is away: the cluster goes at the end of the program anyway.
    dropping_->send(parameters(), "DROP DATABASE IF EXISTS \"" + std::string(name) + "\" WITH (FORCE)");
}

void PgCluster::settle(Ahead& ahead) {
    if (ahead.name.empty() || ahead.made) return;
    ahead.made = ahead.command->settle();
    if (!ahead.made) ahead.name.clear();
}

// Lets what the server is making or dropping end before it stops; the
// copies already made stay for the next copy of their source after it
// starts again.
void PgCluster::settleBackground() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [source, ahead] : ahead_) {
        settle(ahead);
        ahead.command->close();
    }
    if (dropping_) {
        dropping_->settle();
        dropping_->close();
    }
}

ServerBack::~ServerBack() {
    if (!server_.running()) server_.start();
}

}  // namespace testsupport
