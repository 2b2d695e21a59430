#pragma once
// Runs the built tray program as a user would, in a folder of its own with
// the stand-in connector beside it ("QelConnector"), its own runtime and
// config folders and settings file, and a watchdog look every 100 ms
// instead of every 5 s. Everything it started is ended at the end.
//
//   TrayProgram tray;
//   pid_t pid = tray.start();                     // the first instance
//   auto answer = tray.command({"status"});       // a later start with words
//   tray.waitUntil([&] { return ...; });
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FolderChanges.h"
#include "TemporaryFolder.h"

extern char** environ;

namespace QelCloudClient::tests {

namespace fs = std::filesystem;

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Alive and not a zombie. A child of ours that ended is reaped here, and one
// that ended with the sanitizers' exit code (86: they reported a fault in it,
// a leak at its end) fails the test.
inline bool isRunning(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 86)
        ADD_FAILURE() << "the sanitizers reported a fault in process " << pid << " (it ended with 86)";
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

class TrayProgram {
public:
    static constexpr std::chrono::milliseconds Tick{100};

    TrayProgram() {
        for (auto sub : {"bin", "run", "config"}) fs::create_directories(folder / sub);
        fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
        place(QELCLOUDCLIENT_PROGRAM, program());
        place(CONNECTOR_STAND_IN, connector());
    }
    ~TrayProgram() {
        for (pid_t pid : started_) ::kill(pid, SIGKILL);
        for (pid_t pid : connectors()) ::kill(pid, SIGKILL);
        for (pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    }

    fs::path program() const { return folder / "bin/QelCloudClient"; }
    fs::path connector() const { return folder / "bin/QelConnector"; }
    fs::path settingsFile() const { return folder / "settings"; }
    fs::path logFile() const { return folder / "tray.log"; }
    fs::path argumentsFile() const { return folder / "connector-arguments"; }
    fs::path autostartEntry() const { return folder / "config/autostart/TessaryCSClient.desktop"; }

    void setConnectorCommandLine(const std::string& line) {
        std::ofstream(settingsFile()) << "[HKLM\\SOFTWARE\\Tessary\\QelCloudClient]\n\"ConnectorCommandLine\"=\""
                                      << line << "\"\n";
    }

    // The first instance (or any start without words), running on; its
    // standard error goes to logFile().
    pid_t start(const fs::path& workingFolder = {}) {
        return spawn(program(), {}, workingFolder.empty() ? folder / "bin" : workingFolder, logFile(), {});
    }
    // Any program, as the test's own child (a connector started by hand,
    // which writes no arguments file).
    pid_t startOther(const fs::path& file) { return spawn(file, {}, folder.path(), {}, {}, false); }

    // A start with words, waited for.
    Finished command(const std::vector<std::string>& words) {
        fs::path out = folder / "out", err = folder / "err";
        pid_t pid = spawn(program(), words, folder / "bin", err, out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    }

    std::map<std::string, std::string> status() {
        std::map<std::string, std::string> values;
        std::istringstream lines(command({"status"}).out);
        for (std::string line; std::getline(lines, line);) {
            auto space = line.find(' ');
            values[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return values;
    }

    // This user's processes running the connector beside the program.
    std::vector<pid_t> connectors() const {
        std::vector<pid_t> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            auto exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe == connector()) found.push_back(std::stoi(entry.path().filename().string()));
        }
        return found;
    }

    // Looks again whenever a file of the tray's changes (its log, the
    // connector's arguments, the command socket: what most conditions look
    // at follows from or shows in them), and at least twice a watchdog
    // look (a process started or ended changes no file) until the
    // condition holds; false after the time, which only a fault reaches:
    // the time is long enough for a tray started among six other test
    // programs on a loaded machine, where its first look has taken over
    // 10 s. A command's own output files wake nobody: most conditions are
    // the answers of commands.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds time = std::chrono::seconds(30)) {
        auto until = std::chrono::steady_clock::now() + time;
        FolderChanges changes({folder.path(), folder / "run"}, {"out", "err"});
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            changes.wait(Tick / 2);
        }
        return true;
    }
    // Waits for the process's end by its process descriptor, which becomes
    // readable then; false after the time.
    bool waitForEnd(pid_t pid, std::chrono::milliseconds time = std::chrono::seconds(10)) {
        const int held = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (held < 0) return !isRunning(pid);
        pollfd ended{held, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&ended, 1, static_cast<int>(time.count()))) < 0 && errno == EINTR) {}
        ::close(held);
        return ready > 0 && !isRunning(pid);
    }

    TemporaryFolder folder;

private:
    static void place(const fs::path& from, const fs::path& to) {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to);
    }

    pid_t spawn(const fs::path& file, const std::vector<std::string>& words, const fs::path& workingFolder,
                const fs::path& errFile, const fs::path& outFile, bool tellArguments = true) {
        std::vector<std::string> env;
        const std::map<std::string, std::string> own = {
            {"XDG_RUNTIME_DIR", (folder / "run").string()},
            {"XDG_CONFIG_HOME", (folder / "config").string()},
            {"RETAIL_SETTINGS_FILE", settingsFile().string()},
            {"QELCLOUDCLIENT_WATCHDOG_MS", std::to_string(Tick.count())},
            {"CONNECTOR_ARGUMENTS_FILE", argumentsFile().string()},
        };
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!own.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : own)
            if (tellArguments || name != "CONNECTOR_ARGUMENTS_FILE") env.push_back(name + "=" + value);
        std::vector<char*> envp, argv;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = file.string();
        std::vector<std::string> args = words;
        argv.push_back(program.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!outFile.empty())
            ::posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A command's output is its own; the running instance's log grows.
        int errMode = outFile.empty() ? O_APPEND : O_TRUNC;
        if (!errFile.empty())
            ::posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | errMode, 0600);
        pid_t pid = 0;
        int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        if (failed) return 0;
        started_.push_back(pid);
        return pid;
    }

    std::vector<pid_t> started_;
};

}  // namespace QelCloudClient::tests
