#include "ItemPriceCatalogGate.h"

namespace QelBusinessExchange {

void ItemPriceCatalogGate::settle(State state) {
    {
        std::lock_guard lock(mutex_);
        // Once settled it stays so: a failure after the catalogue was there does not take it back.
        if (state_.load(std::memory_order_relaxed) != State::Loading) return;
        state_.store(state, std::memory_order_release);
    }
    settled_.notify_all();
}

bool ItemPriceCatalogGate::wait() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return state_.load(std::memory_order_acquire) != State::Loading; });
    return state_.load(std::memory_order_acquire) == State::Loaded;
}

}  // namespace QelBusinessExchange
