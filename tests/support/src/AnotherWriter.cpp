/*
 * Holds a change uncommitted on a second connection while the caller's code runs, and commits it
 * from a helper thread once a lock wait shows in the database or the call has ended. The result
 * tells whether the wait was seen.
 */
#include "testsupport/AnotherWriter.h"

#include <atomic>
#include <thread>
#include <utility>

#include "testsupport/PgCluster.h"

namespace testsupport {

AnotherWriter::AnotherWriter(PgCluster& server, std::string database)
    : server_(server), database_(std::move(database)), connection_(server.parameters(database_)) {}

bool AnotherWriter::commitsOnceWaitedFor(const std::string& change, const std::function<void()>& call) {
    connection_.exec("BEGIN; " + change);
    bool waited = false;
    std::atomic<bool> done = false;
    std::thread committer([&] {
        waited = server_.waitForALockWait(database_, [&] { return done.load(); });
        connection_.exec("COMMIT");
    });
    // The change is committed however the call ends.
    struct Joined {
        std::atomic<bool>& done;
        std::thread& committer;
        ~Joined() {
            // Set before the join: a call that never waits, or throws, must still end the helper's
            // watch.
            done = true;
            committer.join();
        }
    };
    {
        Joined joined{done, committer};
        call();
    }
    // The helper is joined by now, so its write to waited is complete.
    return waited;
}

}  // namespace testsupport
