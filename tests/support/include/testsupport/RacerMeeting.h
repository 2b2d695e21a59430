#pragma once
// A meeting of the racers of a ProcessRace (ProcessRace.h) in the middle of
// their run: none of them goes on past it until every one has come to it.
// For races that must overlap in a given way: two clerks that have both read
// a record before either saves it. The starting gate cannot say that: it
// opens once every racer runs, whatever each has done by then.
//
//     // the test, before race.run():
//     testsupport::prepareRacerMeeting(folder, 2);
//     // racer k (0 or 1), after reading and before saving:
//     testsupport::meetOtherRacers(folder, k, 2);
//
// The meeting is a few named pipes in `folder` (one meeting per folder). A
// racer that never comes holds the others up until the race's time limit
// ends them.
#include <filesystem>

namespace testsupport {

// Makes the meeting place of `racers` racers in `folder` (which exists).
void prepareRacerMeeting(const std::filesystem::path& folder, int racers);

// In racer number `racer` (0 to racers - 1): returns once every racer has
// called it. std::system_error when the meeting place cannot be used.
void meetOtherRacers(const std::filesystem::path& folder, int racer, int racers);

}  // namespace testsupport
