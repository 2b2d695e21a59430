// The race harness: exit codes come back in the order the racers were
// added, and a racer that never ends is stopped at the time limit instead of
// hanging the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testsupport/ProcessRace.h"

TEST(HarnessRacer, Run) {
    const char* role = std::getenv("HARNESS_RACER");
    if (!role) GTEST_SKIP() << "runs only as a racer of the harness test";
    testsupport::waitAtStartingGate();
    if (std::string(role) == "hang")
        for (;;) ::pause();
    std::_Exit(std::atoi(role));
}

TEST(ProcessRace, ExitCodesInOrderAndAHangingRacerIsStoppedAtTheLimit) {
    testsupport::ProcessRace race("HarnessRacer.Run");
    race.add({{"HARNESS_RACER", "3"}});
    race.add({{"HARNESS_RACER", "hang"}});
    race.add({{"HARNESS_RACER", "0"}});
    // The limit leaves a loaded machine time to start the racers that do end.
    EXPECT_EQ(race.run(std::chrono::seconds(5)), std::vector<int>({3, testsupport::ProcessRace::TimedOut, 0}));
}
