#pragma once
// Checked price rows handed from the thread that reads a workbook to the
// thread that saves them, in chunks and in the order they were checked: the
// reader gives each chunk as it fills and says when it has ended (whatever
// way); the saver takes them, waiting for the next. A saver that gives up
// (a write failed) stops the reader at its next row.
//
//     reader thread:  for each chunk: handover.give(chunk);   ...   handover.finish();
//     saver thread:   while (auto chunk = handover.take()) ...; on a failure: handover.stop();
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "ItemPriceRecords.h"

namespace QelBusinessExchange {

class ItemPriceRowHandover {
public:
    // Thrown to the reader once the saver has stopped.
    struct Stopped {};

    void give(std::vector<ItemPriceEntry> rows);
    // Throws Stopped once the saver has stopped.
    void checkGoingOn() const {
        if (stopped_.load(std::memory_order_relaxed)) throw Stopped{};
    }
    // The reader has ended: take() hands what is left, then nothing.
    void finish();

    // The next chunk, waiting for it; nothing once the reader has ended and every chunk is taken.
    std::optional<std::vector<ItemPriceEntry>> take();
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable given_;
    std::deque<std::vector<ItemPriceEntry>> chunks_;
    bool finished_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace QelBusinessExchange
