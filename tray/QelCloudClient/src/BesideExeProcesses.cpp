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

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// True when one of the processes ended before the time: a process
// descriptor becomes readable when its process ends.
bool waitForAnEnd(std::vector<pollfd>& held, Clock::time_point until) {
    while (true) {
        int ready = ::poll(held.data(), held.size(), millisecondsUntil(until));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// True when the process ended within the time.
bool waitForEnd(int pidfd, std::chrono::milliseconds time) {
    std::vector<pollfd> held{{pidfd, POLLIN, 0}};
    return waitForAnEnd(held, Clock::now() + time);
}

// True when no process of the group runs any more within the time. Its
// members are held while the wait lasts, each checked after it was held to
// be in the group still, so that an id given to another process meanwhile
// is not waited for.
bool waitForGroupEnd(const ProcessTable& table, pid_t group, std::chrono::milliseconds time) {
    const auto until = Clock::now() + time;
    while (true) {
        std::vector<pollfd> held;
        for (pid_t member : table.groupMembers(group)) {
            int pidfd = openPidfd(member);
            if (pidfd < 0) continue;
            if (table.processGroup(member) == group) held.push_back({pidfd, POLLIN, 0});
            else ::close(pidfd);
        }
        if (held.empty()) return true;
        const bool ended = waitForAnEnd(held, until);
        for (const auto& each : held) ::close(each.fd);
        if (!ended) return false;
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
    // A group of its own, named by its id: what it starts (a wrapper's real
    // program) is in it too, and is ended with it.
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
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
    const bool child = isChildStartedAs(pid, name);
    auto stillRunsIt = [&] { return child || table_.runs(pid, pathOf(name)); };
    return terminateHeld(pid, stillRunsIt, child ? Reach::Group : Reach::Process);
}

int BesideExeProcesses::EndLeftBehind(std::string_view name) {
    int ended = 0;
    for (const auto& left : record_.read()) {
        if (left.name != name || children_.contains(left.pid)) continue;
        auto stillTheOne = [&] { return table_.startTime(left.pid) == left.startTime; };
        if (terminateHeld(left.pid, stillTheOne, Reach::Group)) ++ended;
        record_.remove(left.pid);
    }
    return ended;
}

bool BesideExeProcesses::terminateHeld(pid_t pid, const std::function<bool()>& stillTheOne, Reach reach) {
    if (pid <= 0) return false;
    int pidfd = openPidfd(pid);
    if (pidfd < 0) return false;
    // The id was read before the process was held; make sure it is still the
    // process meant and was not ended and its id given to another. While it
    // runs, the group it leads is the one it was started in.
    bool ended = false;
    if (stillTheOne()) {
        const bool group = reach == Reach::Group && table_.processGroup(pid) == pid;
        auto send = [&](int signal) { return group ? ::kill(-pid, signal) == 0 : sendSignal(pidfd, signal); };
        auto wait = [&] {
            return group ? waitForGroupEnd(table_, pid, terminateWait) : waitForEnd(pidfd, terminateWait);
        };
        if (send(SIGTERM)) {
            if (!wait()) {
                send(SIGKILL);
                wait();
            }
            ended = true;
        }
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
