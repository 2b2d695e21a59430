#pragma once
// What the main window asks of the loop that runs it: window timers, which
// fire on the loop's thread between other events, and the end of its
// modal loop.
#include <chrono>

namespace QelCloudClient {

class TimerHost {
public:
    virtual ~TimerHost() = default;
    // Starts (or restarts) a repeating timer.
    virtual void SetTimer(unsigned id, std::chrono::milliseconds interval) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual void EndModalLoop() = 0;
};

}  // namespace QelCloudClient
