#include "automation/StopRequest.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace automation {

namespace {

// Lock-free, so that the signal handler may touch them.
std::atomic<int> requestedSignal{0};
std::atomic<int> openTransactions{0};
std::atomic<int> inFlight{static_cast<int>(SaveInFlight::None)};
static_assert(std::atomic<int>::is_always_lock_free);

// The connections whose transaction is open; the handler reads only their
// count. Never destroyed: a connection kept by a static object ends after
// the statics of this file.
std::mutex ownersLock;
std::unordered_set<const void*>& openOwners() {
    static auto* owners = new std::unordered_set<const void*>();
    return *owners;
}

}  // namespace

void requestStop(int signal) noexcept {
    int none = 0;
    if (!requestedSignal.compare_exchange_strong(none, signal)) return;
    inFlight.store(static_cast<int>(openTransactions.load() > 0 ? SaveInFlight::Open : SaveInFlight::None));
}

int stopRequested() noexcept { return requestedSignal.load(); }

void clearStopRequest() noexcept {
    requestedSignal.store(0);
    inFlight.store(static_cast<int>(SaveInFlight::None));
}

void transactionBegun(const void* owner) {
    std::lock_guard<std::mutex> lock(ownersLock);
    openOwners().insert(owner);
    openTransactions.store(static_cast<int>(openOwners().size()));
}

void transactionEnded(const void* owner, bool committed) noexcept {
    {
        std::lock_guard<std::mutex> lock(ownersLock);
        if (openOwners().erase(owner) == 0) return;
        openTransactions.store(static_cast<int>(openOwners().size()));
    }
    // The first transaction to end after the stop was asked is the one that was in flight.
    int open = static_cast<int>(SaveInFlight::Open);
    inFlight.compare_exchange_strong(open,
                                     static_cast<int>(committed ? SaveInFlight::Finished : SaveInFlight::RolledBack));
}

void waitBrokenByStop() noexcept {
    if (requestedSignal.load() == 0) return;
    int none = static_cast<int>(SaveInFlight::None);
    inFlight.compare_exchange_strong(none, static_cast<int>(SaveInFlight::Waiting));
}

SaveInFlight saveInFlight() noexcept { return static_cast<SaveInFlight>(inFlight.load()); }

StopRequested::StopRequested(int signal, std::string undone) : SessionStop(std::move(undone)), signal_(signal) {}

void stopIfRequested(std::string_view undone) {
    if (const int signal = stopRequested()) throw StopRequested(signal, std::string(undone));
}

}  // namespace automation
