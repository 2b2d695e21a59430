#include "automation/ClerkStep.h"

#include <atomic>
#include <thread>
#include <utility>

#include "automation/ErrorTrap.h"

namespace automation {

namespace {
std::atomic<std::uint64_t> step{0};
// The clerk's thread (the forms'): work of other threads (a sender in the
// background) takes no step of the clerk's and shows nothing.
std::atomic<std::thread::id> clerksThread{};
std::atomic<std::thread::id> showersThread{};

WaitShower& shower() {
    static WaitShower s;
    return s;
}
}  // namespace

void beginClerkStep() noexcept {
    clerksThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    step.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t clerkStep() noexcept {
    if (clerksThread.load(std::memory_order_relaxed) != std::this_thread::get_id()) return 0;
    return step.load(std::memory_order_relaxed);
}

WaitShower setWaitShower(WaitShower s) {
    showersThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return std::exchange(shower(), std::move(s));
}

void showWaiting(Waiting state) noexcept {
    if (showersThread.load(std::memory_order_relaxed) != std::this_thread::get_id() || !shower()) return;
    try {
        shower()(state);
    } catch (...) {
        // The wait goes on, or has ended, whatever its notice did.
        DropError(Dropped::Look);
    }
}

}  // namespace automation
