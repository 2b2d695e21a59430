#include "sqldb/WriterWait.h"

#include <atomic>

namespace sqldb {

namespace {
std::atomic<WaitTeller> teller{nullptr};
std::atomic<StepSource> stepSource{nullptr};
// The clerk's step whose wait ran out (0: none).
std::atomic<std::uint64_t> spentStep{0};
// BesideTheWork scopes of this thread.
thread_local int besideTheWork = 0;

std::uint64_t currentStep() noexcept {
    const StepSource source = stepSource.load(std::memory_order_relaxed);
    return source ? source() : 0;
}

void tell(WaitState state) noexcept {
    if (const WaitTeller t = teller.load(std::memory_order_relaxed)) t(state);
}
}  // namespace

void setWaitTeller(WaitTeller t) noexcept { teller.store(t, std::memory_order_relaxed); }
void setStepSource(StepSource source) noexcept { stepSource.store(source, std::memory_order_relaxed); }

WriterWait::WriterWait() noexcept : since_(std::chrono::steady_clock::now()) {}

WriterWait::~WriterWait() {
    if (told_) tell(WaitState::Ended);
}

void WriterWait::look() noexcept {
    if (told_) return tell(WaitState::Going);
    if (std::chrono::steady_clock::now() - since_ < kToldAfter) return;
    told_ = true;
    tell(WaitState::Begun);
}

void WriterWait::ranOut() noexcept {
    // A record beside the work gives up at once: the step's own work has not waited yet.
    if (besideTheWork > 0) return;
    spentStep.store(currentStep(), std::memory_order_relaxed);
}

bool WriterWait::spentThisStep() noexcept {
    if (besideTheWork > 0) return true;
    const std::uint64_t step = currentStep();
    return step != 0 && spentStep.load(std::memory_order_relaxed) == step;
}

BesideTheWork::BesideTheWork() noexcept { ++besideTheWork; }
BesideTheWork::~BesideTheWork() { --besideTheWork; }

}  // namespace sqldb
