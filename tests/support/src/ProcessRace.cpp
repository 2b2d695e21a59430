#include "testsupport/ProcessRace.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

extern char** environ;

namespace testsupport {

namespace {

// The gate is descriptor 3 of a racer: the read end of a pipe whose write end
// only the race holds. Reading it ends (0 bytes) when the race closes it.
constexpr int kGate = 3;

pid_t spawnRacer(const std::string& racerTest, const std::map<std::string, std::string>& variables, int gate) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // A racer runs the one test it is given: the sharding of a test
        // program run as several CTest entries would otherwise pass on and
        // leave the racer's test to another shard, so that it ran nothing.
        const std::string_view entry(*e);
        if (entry.starts_with("GTEST_SHARD_INDEX=") || entry.starts_with("GTEST_TOTAL_SHARDS=") ||
            entry.starts_with("GTEST_SHARD_STATUS_FILE="))
            continue;
        env.emplace_back(*e);
    }
    for (const auto& [name, value] : variables) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=" + racerTest, brief = "--gtest_brief=1";
    char* argv[] = {exe.data(), filter.data(), brief.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, gate, kGate);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::system_error(rc, std::generic_category(), "starting a racer of " + racerTest);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for a racer until the deadline; one still running then is killed
// (it is ours: we started it) and answers TimedOut.
int waitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            if (watch >= 0) ::close(watch);
            if (done < 0) return -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            waitFor(pid);
            if (watch >= 0) ::close(watch);
            return ProcessRace::TimedOut;
        }
        // The process descriptor becomes readable when the racer ends; without
        // one (an old kernel) look again in a while.
        if (watch >= 0) {
            pollfd fd{watch, POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        } else {
            ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 20)));
        }
    }
}

}  // namespace

ProcessRace::ProcessRace(std::string racerTest) : racerTest_(std::move(racerTest)) {}

ProcessRace::~ProcessRace() = default;

void ProcessRace::add(std::map<std::string, std::string> environment) { racers_.push_back(std::move(environment)); }

std::vector<int> ProcessRace::run(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int gate[2];
    // Closed on exec: only the descriptor 3 made of the read end reaches the
    // racers, so that closing both ends here opens the gate.
    if (::pipe2(gate, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "the starting gate");
    std::vector<pid_t> started;
    try {
        for (const auto& racer : racers_) started.push_back(spawnRacer(racerTest_, racer, gate[0]));
    } catch (...) {
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t pid : started) waitFor(pid);
        throw;
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> codes;
    for (pid_t pid : started) codes.push_back(waitUntil(pid, deadline));
    return codes;
}

void waitAtStartingGate() {
    if (::fcntl(kGate, F_GETFD) < 0) return;
    char byte;
    while (::read(kGate, &byte, 1) > 0) {}
}

}  // namespace testsupport
