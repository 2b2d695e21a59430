/*
 * Runs handlers one at a time from a single poll() over the signal descriptor, the watched
 * descriptors and the nearest timer's due time. Each pass of run() handles signals first, then
 * readable descriptors, then due timers, and calls the after-event handler behind each. Handlers
 * share running_ with the loop: clearing it stops the pass before the next descriptor or timer.
 */
#include "EventLoop.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace QelCloudClient {

namespace {

sigset_t loopSignals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD}) ::sigaddset(&set, signal);
    return set;
}

}  // namespace

EventLoop::EventLoop() {
    sigset_t set = loopSignals();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

// The signals stay blocked: the loop ends only on the way out of the
// program, and a SIGTERM that arrives meanwhile must not cut the clean-up
// short.
EventLoop::~EventLoop() {
    if (signalFd_ >= 0) ::close(signalFd_);
}

void EventLoop::watch(int fd, std::function<void()> onReadable) {
    // A negative descriptor is dropped, so no handler is registered for it.
    if (fd >= 0) watched_.emplace_back(fd, std::move(onReadable));
}

void EventLoop::SetTimer(unsigned id, std::chrono::milliseconds interval) {
    timers_[id] = {interval, Clock::now() + interval};
}

void EventLoop::KillTimer(unsigned id) { timers_.erase(id); }

int EventLoop::pollTimeout() const {
    if (timers_.empty()) return -1;
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    // The cast drops fractions: 0.4 ms left gives 0, then 1 after the addition; 5 ms overdue gives
    // -4, raised to 0.
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next->second.due - Clock::now()).count();
    // Rounded up, so that the wake-up does not come a little early and spin.
    return static_cast<int>(std::max<long long>(wait + 1, 0));
}

void EventLoop::fireDueTimers() {
    std::vector<unsigned> due;
    auto now = Clock::now();
    for (auto& [id, timer] : timers_)
        if (timer.due <= now) due.push_back(id);
    // Works from copied ids, because a handler may add or erase timers while this loop runs.
    for (unsigned id : due) {
        auto timer = timers_.find(id);
        if (timer == timers_.end()) continue;  // killed by an earlier handler
        // Set before the handler, so that its own SetTimer or KillTimer has the last word.
        // Counting from now skips missed periods.
        timer->second.due = Clock::now() + timer->second.interval;
        if (onTimer_) onTimer_(id);
        if (afterEach_) afterEach_();
        if (!running_) return;
    }
}

void EventLoop::readSignals() {
    signalfd_siginfo info;
    // The descriptor is non-blocking, so the read fails once drained and ends the loop. Pending
    // SIGCHLDs merge, so one record may stand for several ended children.
    while (::read(signalFd_, &info, sizeof info) == sizeof info)
        if (onSignal_) onSignal_(static_cast<int>(info.ssi_signo));
}

void EventLoop::run() {
    running_ = true;
    if (afterEach_) afterEach_();
    while (running_) {
        std::vector<pollfd> fds;
        fds.push_back({signalFd_, POLLIN, 0});
        for (auto& [fd, handler] : watched_) fds.push_back({fd, POLLIN, 0});
        int ready = ::poll(fds.data(), fds.size(), pollTimeout());
        // An interrupted wait is no failure; due timers still get their turn.
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            if (fds[0].revents & POLLIN) {
                readSignals();
                if (afterEach_) afterEach_();
            }
            for (size_t i = 1; i < fds.size() && running_; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // Slot 0 of fds is the signal descriptor, hence the shift by one.
                watched_[i - 1].second();
                if (afterEach_) afterEach_();
            }
        }
        if (running_) fireDueTimers();
    }
}

}  // namespace QelCloudClient
