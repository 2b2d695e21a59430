#pragma once
// A wait for another writer as the layers above see it, on a file as on a
// server. The front end is told while one lasts, so that the window says the
// program waits (a wait shorter than a moment is not told); and a clerk's
// step waits once: after a wait of the step ran out at its bound, the step's
// later statements that meet the other writer fail as busy at once instead
// of waiting the bound out again. The layer above names, once for the
// process, who is told and the clerk's step (a number that changes with
// each step the clerk takes; 0 where no clerk acts, which limits nothing).
//
//     sqldb::setWaitTeller([](sqldb::WaitState s) noexcept { show(s); });
//     sqldb::setStepSource([]() noexcept { return currentStep(); });
//
// The connections use it where they wait:
//
//     sqldb::WriterWait wait;        // a statement that meets another writer
//     while (held) wait.look();      // at each look again
//     sqldb::WriterWait::ranOut();   // it ended at its bound
#include <chrono>
#include <cstdint>

namespace sqldb {

enum class WaitState {
    Begun,  // the wait has lasted a moment
    Going,  // still waiting: told at each look again, to keep the window alive
    Ended,  // whatever ended it
};
using WaitTeller = void (*)(WaitState state) noexcept;
using StepSource = std::uint64_t (*)() noexcept;

void setWaitTeller(WaitTeller teller) noexcept;
void setStepSource(StepSource source) noexcept;

class WriterWait {
public:
    // How long a wait lasts before it is told.
    static constexpr std::chrono::milliseconds kToldAfter{300};

    WriterWait() noexcept;
    // Tells Ended where Begun was told.
    ~WriterWait();
    WriterWait(const WriterWait&) = delete;
    WriterWait& operator=(const WriterWait&) = delete;

    void look() noexcept;

    // The wait of this clerk's step ran out at its bound.
    static void ranOut() noexcept;
    // Whether a statement that meets another writer now fails as busy at
    // once: a wait of this clerk's step ran out already, or a write beside
    // the work is under way (BesideTheWork).
    static bool spentThisStep() noexcept;

private:
    std::chrono::steady_clock::time_point since_;
    bool told_ = false;
};

// While it lives, what this thread runs does not wait for another writer: a
// record kept beside the work (the log row of a report looked at, the
// filter remembered for next time) is given up at once where another writer
// holds the shop, rather than keep the clerk waiting for it.
class BesideTheWork {
public:
    BesideTheWork() noexcept;
    ~BesideTheWork();
    BesideTheWork(const BesideTheWork&) = delete;
    BesideTheWork& operator=(const BesideTheWork&) = delete;
};

}  // namespace sqldb
