#include "ProcessEnding.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace QelCloudClient {

namespace {

using Clock = std::chrono::steady_clock;

int openPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool sendSignal(int pidfd, int signal) { return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0; }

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

// The members of the set, each held by its descriptor and still a member
// once held.
std::vector<pollfd> holdMembers(const ProcessEnding::Members& members, const ProcessEnding::Belongs& belongs) {
    std::vector<pollfd> held;
    for (pid_t member : members()) {
        int pidfd = openPidfd(member);
        if (pidfd < 0) continue;
        if (belongs(member)) held.push_back({pidfd, POLLIN, 0});
        else ::close(pidfd);
    }
    return held;
}

void release(const std::vector<pollfd>& held) {
    for (const auto& each : held) ::close(each.fd);
}

}  // namespace

HeldProcess::HeldProcess(pid_t pid) : pidfd_(pid > 0 ? openPidfd(pid) : -1) {}

HeldProcess::~HeldProcess() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

ProcessEnding::ProcessEnding(Members members, Belongs belongs)
    : members_(std::move(members)), belongs_(std::move(belongs)) {}

bool ProcessEnding::end(std::chrono::milliseconds wait) {
    if (!signalAll(SIGTERM)) return false;
    if (!waitForNone(wait)) {
        signalAll(SIGKILL);
        waitForNone(wait);
    }
    return true;
}

bool ProcessEnding::signalAll(int signal) {
    // Never group 1: kill(-1) reaches every process the user may signal.
    bool any = group > 1 && ::kill(-group, signal) == 0;
    auto held = holdMembers(members_, belongs_);
    for (const auto& each : held) any = sendSignal(each.fd, signal) || any;
    release(held);
    return any;
}

bool ProcessEnding::waitForNone(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    while (true) {
        auto held = holdMembers(members_, belongs_);
        if (held.empty()) return true;
        // An end wakes the wait and the set is looked at again, never past
        // the time: a member that ended yet is still counted (not reaped,
        // read wrongly) would otherwise wake it at once for ever.
        const bool ended = waitForAnEnd(held, until) && Clock::now() < until;
        release(held);
        if (!ended) return false;
    }
}

}  // namespace QelCloudClient
