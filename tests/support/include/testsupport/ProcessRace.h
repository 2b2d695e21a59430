#pragma once
// Races between processes, for the tests that show what two clerks writing to
// one account set at once leave behind. Each racer is this very test program
// run again with a filter naming one test (the racer's body) and variables of
// its own in the environment; all racers wait at a starting gate (descriptor
// 3, a pipe) that the race opens once every one of them runs, so that they
// really overlap.
//
//     TEST(CardRaceWorker, Run) {                      // the racer's body
//         const char* role = std::getenv("CARD_RACE_ROLE");
//         if (!role) GTEST_SKIP() << "runs only as a racer";
//         ...set up...
//         testsupport::waitAtStartingGate();
//         ...race...
//     }
//     TEST(CardRace, ...) {
//         testsupport::ProcessRace race("CardRaceWorker.Run");
//         race.add({{"CARD_RACE_ROLE", "A"}, ...});
//         race.add({{"CARD_RACE_ROLE", "B"}, ...});
//         EXPECT_EQ(race.run(), std::vector<int>({0, 0}));   // exit codes in the order added
//     }
//
// A racer that cannot be started throws std::system_error; one that ends by a
// signal answers -1 as its exit code. A race never hangs its test: racers
// still running when the time limit of run() is up are killed and answer -2.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class ProcessRace {
public:
    // racerTest: the "Suite.Name" of the test that is the racer's body.
    explicit ProcessRace(std::string racerTest);
    ProcessRace(const ProcessRace&) = delete;
    ProcessRace& operator=(const ProcessRace&) = delete;
    ~ProcessRace();

    // One racer, with these variables added to this process's environment.
    void add(std::map<std::string, std::string> environment);
    // Starts every racer, opens the gate once all run, waits for them all (at
    // most `limit` in all) and answers their exit codes in the order they were
    // added.
    std::vector<int> run(std::chrono::seconds limit = std::chrono::seconds(120));

    static constexpr int TimedOut = -2;

private:
    std::string racerTest_;
    std::vector<std::map<std::string, std::string>> racers_;
};

// In a racer (only there: descriptor 3 is the gate): blocks until the race
// has started every racer.
void waitAtStartingGate();

}  // namespace testsupport
