#pragma once
// The programs that lie in the tray program's own folder, run and ended by
// it: found among this user's processes by their full path, and among the
// children it started itself (a program that re-executes itself, a wrapper
// script that execs the real one, no longer runs the file beside the tray
// program but is still its child); started without a shell, ended politely
// and then firmly.
//
// Each program it starts leads a process group of its own and carries a
// mark in its environment (MarkName, a value no other start has), which
// what it starts inherits: it counts as running while anything carrying
// the mark runs, and is ended with its group and everything carrying the
// mark. A wrapper script that starts the real program without exec'ing it,
// in the background, in a group or a session of its own (a daemon), leaves
// the real one known, and it goes with the wrapper instead of running on
// unseen beside the next one started. Only a program that clears its
// environment and leaves the group escapes, and, left by a run that was
// killed, one that clears it and outlives the leader of its group.
//
//   BesideExeProcesses programs(ownFolder());
//   pid_t pid = programs.FindProcessBesideExe("QelConnector");   // 0: none
//   if (!pid) programs.StartBesideExe("QelConnector", {"--port", "8080"});
//   programs.TerminateProcessById(pid, "QelConnector");
//   for (pid_t each : programs.FindProcessesBesideExe("QelConnector")) ...  // every one
//
// Children that ended are reaped by reapEndedChildren() (the owner calls it
// on SIGCHLD and before each look), so an ended program never looks alive;
// one is held unreaped while anything is left in its group, which its id
// keeps the start's (what it started there without the mark is counted and
// ended with it).
//
// With a record (StartedProcessRecord), each start is written down until
// it is over (its child reaped and nothing carrying its mark left); a later
// run ends what an earlier one left running, known by its mark, and by its
// process id and start time, whatever it runs by then:
//
//   BesideExeProcesses programs(ownFolder(), ProcessTable(), StartedProcessRecord(file));
//   programs.EndLeftBehind("QelConnector");
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ProcessTable.h"
#include "StartedProcessRecord.h"

namespace QelCloudClient {

class BesideExeProcesses {
public:
    // The environment variable that marks what a start brought about.
    static constexpr const char* MarkName = "QELCLOUDCLIENT_STARTED";

    explicit BesideExeProcesses(std::filesystem::path folder, ProcessTable table = ProcessTable(),
                                StartedProcessRecord record = StartedProcessRecord());

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

    // The lowest id among this user's processes running the program, the
    // live children started as it and what carries their marks; 0 for none.
    pid_t FindProcessBesideExe(std::string_view name) const;
    // All of them, in ascending id order.
    std::vector<pid_t> FindProcessesBesideExe(std::string_view name) const;
    // Starts the program with the arguments (each passed as it is), the
    // caller's environment with a mark of its own and working folder, in a
    // process group of its own (whose id is its id); its id, or 0 when it
    // could not be started.
    pid_t StartBesideExe(std::string_view name, const std::vector<std::string>& arguments);
    // Asks the process to end (SIGTERM), waits up to terminateWait for it,
    // then kills it (SIGKILL). Only a process still running the program, a
    // child started as it and not yet reaped (whose id no other process can
    // have) or a process carrying the mark of one is touched; false when
    // there was none to end. Such a start is ended whole: its child's group
    // and everything carrying its mark, waited for until none of them runs.
    bool TerminateProcessById(pid_t pid, std::string_view name);
    // Ends, as a start is ended, each start the record holds under the name
    // that an earlier run left running: what carries its mark, and its
    // group only while the recorded process's start time is still the
    // recorded one (its id may since be another process's). The record
    // forgets them; answers how many were ended.
    int EndLeftBehind(std::string_view name);
    // Reaps ended children whose groups are empty, and forgets the starts that are over.
    void reapEndedChildren();

    std::chrono::milliseconds terminateWait{3000};

private:
    // The start of this run under the name that the process is (its child)
    // or carries the mark of; nullptr for none.
    const StartedProcess* startOf(pid_t pid, std::string_view name) const;
    // Ends what the start brought about: everything carrying its mark, and
    // its process's group while leaderIsIt() says, once that process is
    // held, that it is the one started. True when anything was signalled.
    bool endStart(const StartedProcess& start, const std::function<bool()>& leaderIsIt);
    void forget(pid_t leader);

    std::filesystem::path folder_;
    ProcessTable table_;
    StartedProcessRecord record_;
    std::map<pid_t, std::string> children_;  // started and not yet reaped, by the name they were started as
    std::vector<StartedProcess> started_;    // this run's starts that are not over
};

}  // namespace QelCloudClient
