#include "BesideExeProcesses.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace QelCloudClient {

namespace {

int openPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool sendSignal(int pidfd, int signal) { return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0; }

// True when the process ended within the time.
bool waitForEnd(int pidfd, std::chrono::milliseconds time) {
    pollfd watched{pidfd, POLLIN, 0};
    int left = static_cast<int>(time.count());
    auto until = std::chrono::steady_clock::now() + time;
    while (true) {
        int ready = ::poll(&watched, 1, left);
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
        left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
        if (left < 0) left = 0;
    }
}

}  // namespace

BesideExeProcesses::BesideExeProcesses(std::filesystem::path folder, ProcessTable table, StartedProcessRecord record)
    : folder_(std::move(folder)), table_(std::move(table)), record_(std::move(record)) {}

pid_t BesideExeProcesses::FindProcessBesideExe(std::string_view name) const {
    auto running = FindProcessesBesideExe(name);
    return running.empty() ? 0 : running.front();
}

std::vector<pid_t> BesideExeProcesses::FindProcessesBesideExe(std::string_view name) const {
    auto running = table_.processesRunning(pathOf(name));
    for (const auto& [pid, startedAs] : children_)
        if (startedAs == name) running.push_back(pid);
    std::sort(running.begin(), running.end());
    running.erase(std::unique(running.begin(), running.end()), running.end());
    return running;
}

bool BesideExeProcesses::isChildStartedAs(pid_t pid, std::string_view name) const {
    auto child = children_.find(pid);
    return child != children_.end() && child->second == name;
}

pid_t BesideExeProcesses::StartBesideExe(std::string_view name, const std::vector<std::string>& arguments) {
    std::string program = pathOf(name).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> words = arguments;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The tray program blocks the signals it reads from its event loop and
    // ignores SIGPIPE; the connector starts with neither.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    ::sigemptyset(&none);
    ::sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD, SIGPIPE, SIGHUP}) ::sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (failed) return 0;
    children_.emplace(pid, std::string(name));
    if (auto started = table_.startTime(pid)) record_.add({std::string(name), pid, *started});
    return pid;
}

bool BesideExeProcesses::TerminateProcessById(pid_t pid, std::string_view name) {
    // An unreaped child keeps its id; any other process must still run the
    // program.
    return terminateHeld(pid, [&] { return isChildStartedAs(pid, name) || table_.runs(pid, pathOf(name)); });
}

int BesideExeProcesses::EndLeftBehind(std::string_view name) {
    int ended = 0;
    for (const auto& left : record_.read()) {
        if (left.name != name || children_.contains(left.pid)) continue;
        if (terminateHeld(left.pid, [&] { return table_.startTime(left.pid) == left.startTime; })) ++ended;
        record_.remove(left.pid);
    }
    return ended;
}

bool BesideExeProcesses::terminateHeld(pid_t pid, const std::function<bool()>& stillTheOne) {
    if (pid <= 0) return false;
    int pidfd = openPidfd(pid);
    if (pidfd < 0) return false;
    // The id was read before the process was held; make sure it is still the
    // process meant and was not ended and its id given to another.
    bool ended = false;
    if (stillTheOne() && sendSignal(pidfd, SIGTERM)) {
        if (!waitForEnd(pidfd, terminateWait)) {
            sendSignal(pidfd, SIGKILL);
            waitForEnd(pidfd, terminateWait);
        }
        ended = true;
    }
    ::close(pidfd);
    reapEndedChildren();
    return ended;
}

void BesideExeProcesses::reapEndedChildren() {
    for (pid_t pid; (pid = ::waitpid(-1, nullptr, WNOHANG)) > 0;) {
        children_.erase(pid);
        record_.remove(pid);
    }
}

}  // namespace QelCloudClient
