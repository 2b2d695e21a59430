#pragma once
// What the layers below the windows know of the clerk at the screen: the
// step the clerk is taking (each user action is one, an answer to a message
// box within it is none of its own), so that a wait for another writer is
// waited once per step; and who shows, while the program waits for another
// writer, that it waits (the front end in use: a line on the terminal, a
// notice and a busy cursor over the windows).
//
//     automation::beginClerkStep();                    // the forms runtime, at each user action
//     auto before = automation::setWaitShower(show);   // a front end, putting `before` back at its end
//     automation::showWaiting(automation::Waiting::Begun);   // the data layer
#include <cstdint>
#include <functional>

namespace automation {

void beginClerkStep() noexcept;
// The step the clerk is taking; 0 before the first, and on any thread but
// the clerk's (work in the background is no step of the clerk's).
std::uint64_t clerkStep() noexcept;

enum class Waiting {
    Begun,  // the program has waited a moment for another writer
    Going,  // still waiting (told every moment: the window is drawn again)
    Ended,
};
using WaitShower = std::function<void(Waiting)>;
// The shower in place before comes back.
WaitShower setWaitShower(WaitShower shower);
// Tells the shower, where there is one and this is the thread that set it
// (the front end's): a wait in the background shows nothing. A shower that
// fails changes nothing of the wait.
void showWaiting(Waiting state) noexcept;

}  // namespace automation
