#pragma once
// The program's single-threaded loop: waits on its file descriptors, its
// timers and the signals SIGTERM, SIGINT and SIGCHLD (blocked and read
// through a signalfd, so handlers run on the loop like any other event),
// until EndModalLoop. A timer that falls due while a handler runs fires
// once when the handler returns, like a window timer.
//
//   EventLoop loop;
//   loop.onTimer([&](unsigned id) { window.OnTimer(id); });
//   loop.onSignal([&](int signal) { ... });
//   loop.watch(listener.fd(), [&] { ... });
//   loop.SetTimer(1, std::chrono::milliseconds(5000));
//   loop.run();
#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "TimerHost.h"

namespace QelCloudClient {

class EventLoop : public TimerHost {
public:
    EventLoop();
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void watch(int fd, std::function<void()> onReadable);
    void onSignal(std::function<void(int)> handler) { onSignal_ = std::move(handler); }
    void onTimer(std::function<void(unsigned)> handler) { onTimer_ = std::move(handler); }
    // Runs after every event handled (the window paints there).
    void afterEachEvent(std::function<void()> handler) { afterEach_ = std::move(handler); }

    void SetTimer(unsigned id, std::chrono::milliseconds interval) override;
    void KillTimer(unsigned id) override;
    void EndModalLoop() override { running_ = false; }

    void run();

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    int pollTimeout() const;
    void fireDueTimers();
    void readSignals();

    int signalFd_ = -1;
    bool running_ = false;
    std::vector<std::pair<int, std::function<void()>>> watched_;
    std::map<unsigned, Timer> timers_;
    std::function<void(int)> onSignal_;
    std::function<void(unsigned)> onTimer_;
    std::function<void()> afterEach_;
};

}  // namespace QelCloudClient
