#pragma once
// The conversion of a POS sale-bill run, without its form: day by day it
// reads the tickets that begin that day and are not yet converted in their
// direction, cuts them into bills and writes them a few bills to a
// transaction (return bills of a day before its sale bills). Only one day's
// tickets are held at a time (the run's reading connection groups the POS
// rows into tickets once, in a temporary table of the database). A failed
// bill is reported and the run goes on, unless its cause stands for every
// bill after it (RunStopCause.h: a full disk, a database held by another
// writer past the lock wait, a chosen salesman or department deleted
// meanwhile ...): the run then stops with one error that says how many
// bills were made and why the rest were not. A rerun converts exactly what
// is still missing.
#include <functional>
#include <string>

#include "BillRecords.h"
#include "PosSelection.h"

namespace QelBusinessExchange {

struct RunCount {
    bool foundRows = false;  // there was something to convert
    int32_t written = 0;
    int32_t failed = 0;
    bool stopped = false;  // the run stopped at a cause every later bill would meet (its error says so)
};

// Between two bills: a stop asked from outside (Ctrl-C, SIGTERM, SIGHUP)
// ends the run here, saying how many bills were made; the bills written
// so far are whole and stay.
void stopRunIfAsked(const RunCount& count);

class SaleBillRun {
public:
    using FailureReport = std::function<void(const SaleBillHead& head, const std::string& description)>;
    using WrittenReport = std::function<void(const SaleBillHead& head)>;

    SaleBillRun(std::string props, PosRange range, SaleBillChoices choices, bool refuseShortage);

    // Raises when the tickets cannot be read, and when it stops (count.stopped;
    // the error's description is then the whole message for the clerk); the
    // bills written so far stay. count is kept up to date as bills are
    // written, so that a caller that catches the error can still tell what
    // was written.
    void run(RunCount& count, const FailureReport& onFailure, const WrittenReport& onWritten = {});

private:
    std::string props_;
    PosRange range_;
    SaleBillChoices choices_;
    bool refuseShortage_;
};

}  // namespace QelBusinessExchange
