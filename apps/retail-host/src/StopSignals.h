#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP end the program at its next safe
// point, never in the middle of a save: the handler only records the stop
// (automation/StopRequest.h) and ends the standard input; the forms' driver
// and the long runs stop at their next check, a transaction in flight is
// finished or rolled back by its guard, and on the way out the clerk is
// told which. A second signal ends the program at once (the databases' own
// transactions keep it whole).
//
//   StopSignals::install();
//   ... the command runs ...
//   if (automation::stopRequested()) return StopSignals::farewell(std::cerr, undone);
#include <ostream>
#include <string>

namespace retailhost {

class StopSignals {
public:
    static void install();
    // Says that the program stopped, on which signal, what the stopped work
    // left undone (its own words, may be empty) and what became of the save
    // in flight; answers the exit code, 128 + the signal.
    static int farewell(std::ostream& out, const std::string& undone);
};

}  // namespace retailhost
