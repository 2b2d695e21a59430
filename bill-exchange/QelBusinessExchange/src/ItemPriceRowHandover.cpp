/*
 * A mutex-guarded queue carries row chunks from reader to saver, while the stop flag goes back
 * outside the lock.
 */
#include "ItemPriceRowHandover.h"

namespace QelBusinessExchange {

void ItemPriceRowHandover::give(std::vector<ItemPriceEntry> rows) {
    checkGoingOn();
    {
        std::lock_guard lock(mutex_);
        chunks_.push_back(std::move(rows));
    }
    given_.notify_one();
}

void ItemPriceRowHandover::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    given_.notify_one();
}

std::optional<std::vector<ItemPriceEntry>> ItemPriceRowHandover::take() {
    std::unique_lock lock(mutex_);
    given_.wait(lock, [&] { return !chunks_.empty() || finished_; });
    // An empty queue here means finished_ is set; chunks still queued at the end are handed out
    // first, one a call.
    if (chunks_.empty()) return std::nullopt;
    std::vector<ItemPriceEntry> rows = std::move(chunks_.front());
    chunks_.pop_front();
    return rows;
}

void ItemPriceRowHandover::stop() { stopped_.store(true, std::memory_order_relaxed); }

}  // namespace QelBusinessExchange
