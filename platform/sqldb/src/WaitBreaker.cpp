/*
 * Holds the process's one callback that says whether to break off a wait; with none set, none is
 * broken.
 */
#include "sqldb/WaitBreaker.h"

#include <atomic>

namespace sqldb {

namespace {
std::atomic<WaitBreaker> breaker{nullptr};
}  // namespace

void setWaitBreaker(WaitBreaker b) noexcept { breaker.store(b, std::memory_order_relaxed); }

bool waitBroken() noexcept {
    const WaitBreaker b = breaker.load(std::memory_order_relaxed);
    return b && b();
}

}  // namespace sqldb
