#pragma once
// The programs that lie in the tray program's own folder, run and ended by
// it: found among this user's processes by their full path, and among the
// children it started itself (a program that re-executes itself, a wrapper
// script that execs the real one, no longer runs the file beside the tray
// program but is still its child); started without a shell, ended politely
// and then firmly.
//
// Each program it starts leads a process group of its own, and is ended
// with its group: a wrapper script that starts the real program without
// exec'ing it leaves the real one in that group, and it goes with the
// wrapper instead of running on unseen beside the next one started.
//
//   BesideExeProcesses programs(ownFolder());
//   pid_t pid = programs.FindProcessBesideExe("QelConnector");   // 0: none
//   if (!pid) programs.StartBesideExe("QelConnector", {"--port", "8080"});
//   programs.TerminateProcessById(pid, "QelConnector");
//   for (pid_t each : programs.FindProcessesBesideExe("QelConnector")) ...  // every one
//
// Children that ended are reaped by reapEndedChildren() (the owner calls it
// on SIGCHLD and before each look), so an ended program never looks alive.
//
// With a record (StartedProcessRecord), each start is written down until
// the child is reaped; a later run ends what an earlier one left running,
// known by its process id and start time, whatever it runs by then:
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
    explicit BesideExeProcesses(std::filesystem::path folder, ProcessTable table = ProcessTable(),
                                StartedProcessRecord record = StartedProcessRecord());

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

    // The lowest id among this user's processes running the program and the
    // live children started as it; 0 for none.
    pid_t FindProcessBesideExe(std::string_view name) const;
    // All of them, in ascending id order.
    std::vector<pid_t> FindProcessesBesideExe(std::string_view name) const;
    // Starts the program with the arguments (each passed as it is), the
    // caller's environment and working folder, in a process group of its
    // own (whose id is its id); its id, or 0 when it could not be started.
    pid_t StartBesideExe(std::string_view name, const std::vector<std::string>& arguments);
    // Asks the process to end (SIGTERM), waits up to terminateWait for it,
    // then kills it (SIGKILL). Only a process still running the program, or
    // a child started as it and not yet reaped (whose id no other process
    // can have), is touched; false when there was none to end. A child
    // started here is ended with every process of its group, and waited for
    // until none of them runs.
    bool TerminateProcessById(pid_t pid, std::string_view name);
    // Ends, as a child is ended, each process the record holds under the
    // name that an earlier run started and left running, with its group:
    // only one whose start time is still the recorded one (its id may since
    // be another process's). The record forgets them; answers how many were
    // ended.
    int EndLeftBehind(std::string_view name);
    void reapEndedChildren();

    std::chrono::milliseconds terminateWait{3000};

private:
    // What an end reaches: the process alone, or (a program started here)
    // its group as well, when it leads one.
    enum class Reach { Process, Group };

    bool isChildStartedAs(pid_t pid, std::string_view name) const;
    // Ends the process once it is held, when stillTheOne() says after that
    // that it is the process meant.
    bool terminateHeld(pid_t pid, const std::function<bool()>& stillTheOne, Reach reach);

    std::filesystem::path folder_;
    ProcessTable table_;
    StartedProcessRecord record_;
    std::map<pid_t, std::string> children_;  // started and not yet reaped, by the name they were started as
};

}  // namespace QelCloudClient
