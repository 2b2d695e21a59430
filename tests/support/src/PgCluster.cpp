#include "testsupport/PgCluster.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

std::string serverBinDirectory() {
    if (const char* dir = std::getenv("RETAIL_PG_BINDIR"); dir && *dir) return dir;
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

// Runs a program (as the server's account when we are root), its output to log.
void runTool(std::vector<std::string> argv, const std::string& log, const std::string& what) {
    if (const passwd* pw = serverAccount()) argv.insert(argv.begin(), {"runuser", "-u", pw->pw_name, "--"});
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
    {
        std::ofstream out(passwordFile);
        out << password_ << "\n";
    }
    ::chmod(passwordFile.c_str(), 0600);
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
    if (account) stop = "runuser -u " + std::string(account->pw_name) + " -- " + stop;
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

    runTool({bindir_ + "/initdb", "-D", data, "-U", user_, "--pwfile=" + passwordFile, "--auth=scram-sha-256", "-E",
             "UTF8", "--no-locale", "--no-sync"},
            log, "initdb");
    start();
}

void PgCluster::start() {
    if (running_) return;
    runTool({bindir_ + "/pg_ctl", "-D", folder_ + "/data", "-l", folder_ + "/server.log", "-w", "-t", "60", "-o",
             "-k " + folder_ + " -c listen_addresses='' -p " + port_ +
                 " -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c max_connections=50"
                 " -c shared_buffers=32MB -c deadlock_timeout=100ms",
             "start"},
            folder_ + "/tools.log", "starting the test server");
    running_ = true;
    ++starts_;
}

void PgCluster::stop() {
    if (!running_) return;
    // Fast: open connections are cut as a crashed or switched-off server cuts them.
    runTool({bindir_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "fast", "-w", "-t", "60", "stop"},
            folder_ + "/tools.log", "stopping the test server");
    running_ = false;
}

PgCluster::~PgCluster() {
    if (watcherPipe_ >= 0) ::close(watcherPipe_);
    if (watcher_ > 0) waitExit(watcher_);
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

std::string PgCluster::createDatabase(std::string_view prefix) {
    std::string name = std::string(prefix) + "_" + std::to_string(++databases_);
    sqldb::PgConnection admin(parameters());
    admin.exec("CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8'");
    return name;
}

std::string PgCluster::copyDatabase(std::string_view prefix, std::string_view source) {
    std::string name = std::string(prefix) + "_" + std::to_string(++databases_);
    sqldb::PgConnection admin(parameters());
    admin.exec("CREATE DATABASE \"" + name + "\" TEMPLATE \"" + std::string(source) + "\"");
    return name;
}

}  // namespace testsupport
