#include "automation/ClerkStep.h"

#include <atomic>
#include <utility>

#include "automation/ErrorTrap.h"

namespace automation {

namespace {
std::atomic<std::uint64_t> step{0};

WaitShower& shower() {
    static WaitShower s;
    return s;
}
}  // namespace

void beginClerkStep() noexcept { step.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t clerkStep() noexcept { return step.load(std::memory_order_relaxed); }

WaitShower setWaitShower(WaitShower s) { return std::exchange(shower(), std::move(s)); }

void showWaiting(Waiting state) noexcept {
    if (!shower()) return;
    try {
        shower()(state);
    } catch (...) {
        // The wait goes on, or has ended, whatever its notice did.
        DropError(Dropped::Look);
    }
}

}  // namespace automation
