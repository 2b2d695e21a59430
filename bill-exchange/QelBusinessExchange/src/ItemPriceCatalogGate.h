#pragma once
// The catalogue of items and units as the reading thread sees it while the
// connection's thread loads it: the reader goes on reading rows and only
// waits for it where a row is to be checked; the loader opens the gate once
// the catalogue is whole, or shuts it when the load failed, which stops the
// reader.
//
//     loader:  if (catalog.load(props)) gate.open(); else gate.shut();
//     reader:  if (gate.state() == Loading) keep the row for later; ... if (!gate.wait()) stop;
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace QelBusinessExchange {

class ItemPriceCatalogGate {
public:
    enum class State { Loading, Loaded, Failed };
    // Thrown to the reader once the gate is shut.
    struct Shut {};

    // Whatever was written before open() is seen by a reader that finds it open.
    void open() { settle(State::Loaded); }
    void shut() { settle(State::Failed); }
    // Without waiting.
    State state() const { return state_.load(std::memory_order_acquire); }
    // Waits for the load to end: true when the catalogue is there.
    bool wait();

private:
    void settle(State state);

    std::atomic<State> state_{State::Loading};
    std::mutex mutex_;
    std::condition_variable settled_;
};

}  // namespace QelBusinessExchange
