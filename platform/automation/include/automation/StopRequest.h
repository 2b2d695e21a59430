#pragma once
// A stop asked of the program from outside (an interrupt, termination or
// hangup signal). The signal handler only records it; the work in hand goes
// on to its next safe point (the forms' driver before the next user action,
// a long run between two of its saves), which throws StopRequested. So a
// statement or a transaction that runs when the signal comes is finished,
// or rolled back by its guard as the stop unwinds it, never cut in half;
// and the program can tell on the way out which of the two happened.
//
//     // the program's handler:
//     extern "C" void onSignal(int signal) { automation::requestStop(signal); }
//     // a long run, between two saves:
//     automation::stopIfRequested("制卡中止,共生成了" + std::to_string(made) + "张会员卡");
//     // on the way out:
//     if (automation::stopRequested()) say(automation::saveInFlight());
//
// StopRequested is a SessionStop: every handler lets it pass (ErrorTrap.h).
#include <string>
#include <string_view>

#include "automation/ErrorTrap.h"

namespace automation {

// Records the signal (the first request is kept). Async-signal-safe.
void requestStop(int signal) noexcept;
// The signal of the request; 0 when none was made.
int stopRequested() noexcept;
// Forgets the request (a test that asked for one).
void clearStopRequest() noexcept;

// The data layer tells when a connection (`owner`) begins its outermost
// transaction and when that ends: committed, rolled back, or dropped with
// the connection (rolled back by the database); an end of an owner that
// began nothing is ignored. So a stop knows whether a save was in flight
// when it was asked.
void transactionBegun(const void* owner);
void transactionEnded(const void* owner, bool committed) noexcept;

// The data layer tells too when a stop ended a wait for another writer's
// save before the step that waited could begin its own: that step wrote
// nothing.
void waitBrokenByStop() noexcept;

// The transaction that was open when the stop was asked: none, finished
// (committed), rolled back, or still open; or none yet, its step having
// waited for another writer when the stop broke the wait off.
enum class SaveInFlight { None, Open, Finished, RolledBack, Waiting };
SaveInFlight saveInFlight() noexcept;

class StopRequested : public SessionStop {
public:
    // `undone`: what the stopped work says it left undone, in the user's
    // words (may be empty); what() gives it.
    StopRequested(int signal, std::string undone);
    int signal() const { return signal_; }

private:
    int signal_;
};

// Throws StopRequested when a stop was asked; nothing otherwise.
void stopIfRequested(std::string_view undone = {});

}  // namespace automation
