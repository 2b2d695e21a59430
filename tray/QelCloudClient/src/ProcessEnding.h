#pragma once
// Ends a set of processes that may change while they are ended (a process
// group, the processes that carry a mark): asks each to end (SIGTERM),
// waits, then kills those left (SIGKILL) and waits again. Each process is
// held by its process descriptor before it is signalled, and checked after
// that to still belong to the set, so that an id given to another process
// meanwhile is never signalled; a new member that appears while the set
// ends (a fork) is found at the next look.
//
//   ProcessEnding ending([&] { return table.groupMembers(group); },
//                        [&](pid_t pid) { return table.processGroup(pid) == group; });
//   ending.group = group;              // signalled as a group too (caller checked it is the one)
//   bool any = ending.end(std::chrono::seconds(3));
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <vector>

namespace QelCloudClient {

// A process held by its process descriptor: while it is held, its id names
// it and no other process, even after it ended (until it is reaped).
class HeldProcess {
public:
    explicit HeldProcess(pid_t pid);
    ~HeldProcess();
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    bool held() const { return pidfd_ >= 0; }

private:
    int pidfd_;
};

class ProcessEnding {
public:
    using Members = std::function<std::vector<pid_t>()>;
    using Belongs = std::function<bool(pid_t)>;

    ProcessEnding(Members members, Belongs belongs);

    // Ends the set: true when any of it was signalled. Each wait lasts up to
    // wait; a set still running after the second is left as it is.
    bool end(std::chrono::milliseconds wait);

    // A process group that is the set, or part of it, signalled as a whole
    // as well (which reaches a member forked after the last look): 0 for none.
    pid_t group = 0;

private:
    // Signals every member held now; true when any was.
    bool signalAll(int signal);
    // True when none of the set runs within the time.
    bool waitForNone(std::chrono::milliseconds wait);

    Members members_;
    Belongs belongs_;
};

}  // namespace QelCloudClient
